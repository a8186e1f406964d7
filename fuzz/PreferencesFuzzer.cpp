// The preferences store file: any content gives a usable store (broken ones start empty).
#include <fstream>

#include "FuzzSupport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PlayerPrefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(ScratchFolder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path store = ScratchFolder() / "PlayerPrefs.json";
    {
        std::ofstream out(store, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::Reload();
    (void)engine::PlayerPrefs::GetInt("level", 0);
    (void)engine::PlayerPrefs::GetFloat("volume", 1.0f);
    (void)engine::PlayerPrefs::GetString("Pelto.HyperCasual.SystemService.SaveData");
    // Broken stores are moved aside; clear them so the folder stays small.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        if (entry.path().filename().string().rfind("PlayerPrefs.json.broken-", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    return 0;
}
