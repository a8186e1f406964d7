#include "state/UserData.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/runtime/Files.h"
#include "engine/runtime/JsonLimits.h"
#include "engine/runtime/PlayerPrefs.h"
#include "random/GameRandom.h"
#include "state/FileIoUtil.h"

namespace {

// Reads one key if present; a key of the wrong JSON type is a broken save.
template <typename T>
void ReadKey(const nlohmann::json& json, const char* key, T& field) {
    if (!json.contains(key))
        return;
    try {
        field = json.at(key).get<T>();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("\"") + key + "\": " + error.what());
    }
}

// A counter must be a whole number that fits: a fraction or a huge value is a broken save, not
// something to round or wrap.
void ReadKey(const nlohmann::json& json, const char* key, int& field) {
    if (!json.contains(key))
        return;
    const nlohmann::json& value = json.at(key);
    bool fits = value.is_number_integer() &&
                (value.is_number_unsigned()
                     ? value.get<std::uint64_t>() <= INT32_MAX
                     : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX);
    if (!fits)
        throw std::runtime_error(std::string("\"") + key +
                                 "\" is not a 32-bit integer: " + engine::JsonExcerpt(value));
    field = value.get<int>();
}

// A save that could not be read is moved aside under a name of its own, so progress can be
// recovered; false when it could not be, and then nothing may write over it.
bool KeepBrokenSave() {
    std::filesystem::path full = FileIoUtil::FullPath(UserData::kPath);
    if (auto kept = engine::files::KeepBroken(full)) {
        Log::Error("[UserData.Load] the broken save is kept as " + kept->string());
        return true;
    }
    Log::Error("[UserData.Load] could not keep the broken save " + full.string() + ": " +
               std::strerror(errno) + "; it is left in place and progress is not saved");
    return false;
}

void LogNotSaved(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        Log::Error(std::string("[UserData.Save] not saved: ") + failure.what());
    } catch (...) {
        Log::Error("[UserData.Save] not saved: an unknown error");
    }
}

}  // namespace

bool UserData::BlowEverLanded() {
    return engine::PlayerPrefs::GetInt(kBlowLandedKey, 0) != 0;
}

void UserData::NoteBlowLanded() {
    if (BlowEverLanded())
        return;
    engine::PlayerPrefs::SetInt(kBlowLandedKey, 1);
    engine::PlayerPrefs::Save();
}

nlohmann::ordered_json UserData::ToJson() const {
    nlohmann::ordered_json json;
    json["level"] = level;
    json["totalLevel"] = totalLevel;
    json["drawLineVibration"] = drawLineVibration;
    json["test"] = test;
    return json;
}

void UserData::ReadJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("the save is not a JSON object");
    ReadKey(json, "level", level);
    ReadKey(json, "totalLevel", totalLevel);
    ReadKey(json, "drawLineVibration", drawLineVibration);
    ReadKey(json, "test", test);
}

std::shared_ptr<UserData> UserData::Load() {
    auto user = FileIoUtil::LoadRecord<UserData>(kPath);
    bool keepFile = false;
    if (!user) {
        if (FileIoUtil::Exists(kPath))
            keepFile = !KeepBrokenSave();
        user = std::make_shared<UserData>();
        user->saveBlocked = keepFile;
    }
    user->OnLoad();
    Log::Info("[UserData.Load] Test: " + user->test);
    user->testWhite = user->test.find("TestWhite") != std::string::npos;
    user->Save();
    return user;
}

void UserData::OnLoad() {
    if (std::find(tests.begin(), tests.end(), test) != tests.end())
        return;
    const std::vector<std::string>& draw = drawnTests.empty() ? tests : drawnTests;
    if (draw.empty())
        return;
    test = draw[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(draw.size())))];
}

void UserData::Save() const {
    if (saveBlocked)
        return;
    // A full disk or a read-only folder must not stop the game: the last whole save stays in place.
    try {
        FileIoUtil::SaveRecord(kPath, *this, [](std::exception_ptr error) {
            if (error)
                LogNotSaved(error);
        });
    } catch (const std::exception& error) {
        Log::Error(std::string("[UserData.Save] not saved: ") + error.what());
    }
}

void UserData::Delete() const {
    FileIoUtil::Delete(kPath);
}

void UserData::ClearLevel() {
    // The counters stop at their maximum rather than wrap.
    if (level < INT32_MAX)
        ++level;
    if (totalLevel < INT32_MAX)
        ++totalLevel;
    Save();
}
