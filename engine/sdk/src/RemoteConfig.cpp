/*
 * Answers remote-configuration fetches from a local JSON file, with no network call. Load parses
 * the file into the shared RemoteConfigSettings::values, and FetchAsync copies what is there at
 * the moment of the call into a result that reaches the continuation through MainThread::Post.
 * While no values are loaded, fetches report failure.
 */
#include "engine/sdk/RemoteConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/runtime/Files.h"
#include "engine/runtime/JsonLimits.h"
#include "engine/runtime/MainThread.h"

namespace engine::sdk {

void RemoteConfigSettings::Load(const std::filesystem::path& path) {
    std::optional<std::string> text;
    try {
        text = files::ReadText(path);
    } catch (const std::exception& error) {
        throw RemoteConfigSettingsError(error.what());
    }
    // No text clears the earlier values, so later fetches fail.
    if (!text) {
        values.reset();
        return;
    }
    nlohmann::json json;
    try {
        json = ParseJson(*text);
    } catch (const nlohmann::json::exception& error) {
        throw RemoteConfigSettingsError(path.string() + ": not JSON (" + error.what() + ")");
    }
    if (!json.is_object())
        throw RemoteConfigSettingsError(path.string() + ": must hold one object of text values");
    std::map<std::string, std::string> read;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string())
            throw RemoteConfigSettingsError(path.string() + ": \"" + key + "\" must be text");
        read[key] = value.get<std::string>();
    }
    // Replaced only after every entry has passed, so a file that throws leaves the earlier values
    // in place.
    values = std::move(read);
}

void RemoteConfig::FetchAsync(std::function<void(const RemoteConfigFetch&)> continuation) {
    if (!continuation)
        throw std::invalid_argument("[RemoteConfig.FetchAsync] no continuation");
    RemoteConfigFetch fetch;
    if (RemoteConfigSettings::values) {
        fetch.succeeded = true;
        fetch.values = *RemoteConfigSettings::values;
    } else {
        fetch.error = "the remote-configuration service cannot be reached";
    }
    MainThread::Post(
        [fetch = std::move(fetch), continuation = std::move(continuation)] { continuation(fetch); });
}

}  // namespace engine::sdk
