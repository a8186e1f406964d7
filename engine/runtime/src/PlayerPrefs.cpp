#include "engine/runtime/PlayerPrefs.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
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

std::map<std::string, std::string> ReadStore() {
    std::map<std::string, std::string> values;
    std::filesystem::path path = StorePath();
    try {
        auto text = files::ReadText(path);
        if (!text)
            return values;
        auto json = nlohmann::json::parse(*text);
        for (auto& [key, value] : json.items())
            values[key] = value.get<std::string>();
    } catch (const std::exception& error) {
        Log::Error("[PlayerPrefs] unreadable store " + path.string() + ": " + error.what());
        std::error_code ec;
        std::filesystem::copy_file(path, path.string() + ".broken",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        values.clear();
    }
    return values;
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
    try {
        return std::stoi(it->second);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Values()[key] = std::to_string(value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end())
        return defaultValue;
    try {
        return std::stof(it->second);
    } catch (const std::exception&) {
        return defaultValue;
    }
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
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : Values())
        json[key] = value;
    std::filesystem::create_directories(StorePath().parent_path());
    files::WriteAtomically(StorePath(), json.dump());
}

void PlayerPrefs::Reload() {
    Cache().reset();
}

}  // namespace engine
