// The system record as the system service reads it at start: the text stored under its key in the
// preferences store, parsed and repaired. Any text gives a record, none, or a clear error; a record
// that was read must be stored so that the next start reads the same record back.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PlayerPrefs.h"
#include "services/system/SaveData.h"
#include "services/system/SystemService.h"

namespace {

using Record = Pelto::HyperCasual::SystemService::SaveData;
using Pelto::HyperCasual::SystemService;

// The dpi the game's resolution settings repair a record with.
constexpr float kDefaultDpi = 250.0f;

std::unique_ptr<Record> ReadStored() {
    std::unique_ptr<Record> record =
        Record::FromJson(engine::PlayerPrefs::GetString(SystemService::kSaveDataKey, ""));
    if (record)
        record->Verify(kDefaultDpi);
    return record;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "system record: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(ScratchFolder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlayerPrefs::SetString(SystemService::kSaveDataKey, AsText(data, size));
    std::unique_ptr<Record> record;
    try {
        record = ReadStored();
    } catch (const std::exception&) {
        // The service keeps a broken record aside and starts a fresh one: a clear error is fine.
        return 0;
    }
    if (!record)
        return 0;
    // What the service saves must read back as itself at the next start, through the store file.
    std::string saved = record->ToJson();
    engine::PlayerPrefs::SetString(SystemService::kSaveDataKey, saved);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reload();
    std::unique_ptr<Record> again;
    try {
        again = ReadStored();
    } catch (const std::exception& error) {
        Finding("a saved record cannot be read back: " + std::string(error.what()) + "\n" + saved);
    }
    if (!again || again->ToJson() != saved)
        Finding("a saved record reads back differently:\n" + saved + "\n" +
                (again ? again->ToJson() : "none"));
    return 0;
}
