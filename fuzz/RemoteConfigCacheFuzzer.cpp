// The remote-configuration cache as the analytics wrapper loads it at construction: any file gives
// a configuration or an empty one with the broken file kept aside. A configuration that was read
// must be written so that the next start reads the same items back.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "services/analytics/ConfigData.h"
#include "services/analytics/FirebaseWrapper.h"

namespace {

using Pelto::FirebaseWrapper;

const std::filesystem::path& CachePath() {
    static const std::filesystem::path path = ScratchFolder() / FirebaseWrapper::kCacheFileName;
    return path;
}

void WriteCache(const std::string& text) {
    std::ofstream out(CachePath(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "remote config cache: %s\n", what.c_str());
    std::abort();
}

// Every typed getter on a key, as game code would read it.
void ReadAllWays(const FirebaseWrapper& wrapper, const std::string& key) {
    (void)wrapper.GetConfigBool(key, true);
    (void)wrapper.GetConfigInt(key, 7);
    (void)wrapper.GetConfigFloat(key, 0.5f);
    (void)wrapper.GetConfigString(key);
}

// Broken caches are kept aside under names of their own; clear them so the folder stays small.
void RemoveKeptCaches() {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        if (entry.path().filename().string().rfind(std::string(FirebaseWrapper::kCacheFileName) + ".broken-",
                                                   0) == 0)
            std::filesystem::remove(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(ScratchFolder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = AsText(data, size);
    WriteCache(text);
    {
        FirebaseWrapper wrapper(nullptr, CachePath().string());
        for (const char* key : {"a", "b", "", "overrideEnabled"})
            ReadAllWays(wrapper, key);
    }
    RemoveKeptCaches();

    FirebaseWrapper::ConfigData read;
    try {
        read = FirebaseWrapper::ConfigData::FromJson(text);
    } catch (const std::exception&) {
        return 0;  // the wrapper logged it and started empty
    }
    std::string written = read.ToPrettyJson();
    WriteCache(written);
    FirebaseWrapper reloaded(nullptr, CachePath().string());
    if (!reloaded.RemoteConfigReady())
        Finding("a written cache cannot be read back:\n" + written);
    FirebaseWrapper::ConfigData again = FirebaseWrapper::ConfigData::FromJson(written);
    if (again.ToPrettyJson() != written)
        Finding("a written cache reads back differently:\n" + written + "\n" + again.ToPrettyJson());
    for (const auto& item : read.items)
        ReadAllWays(reloaded, item.key);
    return 0;
}
