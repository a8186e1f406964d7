#include "engine/runtime/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FromChars.h"
#include "engine/runtime/JsonLimits.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

std::filesystem::path StorePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "PlayerPrefs.json";
}

std::optional<std::map<std::string, std::string>>& Cache() {
    static std::optional<std::map<std::string, std::string>> values;
    return values;
}

// A broken store that could not be moved aside must not be written over.
bool& SaveBlocked() {
    static bool blocked = false;
    return blocked;
}

std::map<std::string, std::string> ReadStore() {
    std::map<std::string, std::string> values;
    std::filesystem::path path = StorePath();
    try {
        auto text = files::ReadText(path);
        if (!text)
            return values;
        auto json = ParseJson(*text);
        // Only an object of strings and numbers is a store; an array or a bare value would
        // otherwise read as made-up keys.
        if (!json.is_object())
            throw std::runtime_error(std::string("expected an object, found ") + json.type_name());
        for (auto& [key, value] : json.items()) {
            if (value.is_string())
                values[key] = value.get<std::string>();
            else if (value.is_number())
                values[key] = value.dump();
            else
                throw std::runtime_error("the value of \"" + key + "\" is " + value.type_name());
        }
    } catch (const std::exception& error) {
        Log::Error("[PlayerPrefs] unreadable store " + path.string() + ": " + error.what());
        values.clear();
        if (auto kept = files::KeepBroken(path))
            Log::Error("[PlayerPrefs] the broken store is kept as " + kept->string());
        else
            SaveBlocked() = true;
    }
    return values;
}

// A stored number counts only if the whole text is one: "12abc" is not 12.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = engine::FromChars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::map<std::string, std::string>& Values() {
    if (!Cache())
        Cache() = ReadStore();
    return *Cache();
}

}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = Values().find(key);
    return it == Values().end() ? defaultValue : it->second;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end())
        return defaultValue;
    return ParseWhole<int>(it->second).value_or(defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Values()[key] = std::to_string(value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end())
        return defaultValue;
    std::optional<float> value = ParseWhole<float>(it->second);
    return value && std::isfinite(*value) ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Values()[key] = nlohmann::json(value).dump();
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Values().count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Values().erase(key);
}
void PlayerPrefs::DeleteAll() {
    Values().clear();
}

void PlayerPrefs::Save() {
    Values();
    if (SaveBlocked()) {
        Log::Error("[PlayerPrefs] not saved: the broken store could not be kept aside");
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : Values())
        json[key] = value;
    // The disk can take milliseconds: the process's save writer writes the store, in order with
    // the other saves; a failure reaches the log on the main thread.
    AsyncFileWriter::Shared()->SaveAsync(StorePath(), json.dump(), [](std::exception_ptr error) {
        if (error)
            Log::Exception(error);
    });
}

void PlayerPrefs::Reload() {
    // The file read next must hold what was saved before.
    AsyncFileWriter::Shared()->WaitIdle();
    Cache().reset();
    SaveBlocked() = false;
}

}  // namespace engine
