// The remote-configuration half of FirebaseWrapper: the cache file and the typed getters.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/sdk/RemoteConfig.h"
#include "services/analytics/ConfigData.h"
#include "services/analytics/EnUsNumbers.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/TextCut.h"

namespace Pelto {
namespace {

// Counted in characters, not bytes, because the cut is made by CutToCharacters.
constexpr std::size_t kDumpValueLength = 32;

// A cache that could not be read is moved aside under a name of its own, so its values can be
// recovered beside the next cache; false when it could not be, and then nothing may write over it.
bool KeepBrokenCache(const std::string& path) {
    if (auto kept = engine::files::KeepBroken(path)) {
        Log::Warning("[FirebaseManager.LoadCache] the broken cache is kept as " + kept->string());
        return true;
    }
    Log::Error("[FirebaseManager.LoadCache] could not keep the broken cache " + path + ": " +
               std::strerror(errno) + "; it is left in place and not written over");
    return false;
}

// Changes only ASCII letters, so the result does not depend on the locale; other bytes, including
// those of multi-byte characters, stay as they are.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string FirebaseWrapper::MakeDefaultCachePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kCacheFileName).string();
}

// Runs inside the constructor, so exceptions are logged here and do not escape. When nothing could
// be loaded the configuration stays empty and the getters fall back to their defaults.
void FirebaseWrapper::LoadCache() {
    std::optional<std::string> text;
    try {
        text = engine::files::ReadText(_remoteConfigCachePath);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return;
    }
    if (!text) {
        // A fresh install has no cache yet.
        Log::Warning("Could not find file \"" + _remoteConfigCachePath + "\"");
        return;
    }
    try {
        // FromJson finishes before SetConfig clears anything, so a broken file cannot leave half a
        // configuration behind.
        SetConfig(ConfigData::FromJson(*text));
    } catch (const std::exception& error) {
        Log::Exception(std::runtime_error("[FirebaseManager.LoadCache] " + _remoteConfigCachePath + ": " +
                                          error.what()));
        // Locked only when the broken file is still at the cache path; SaveCache then refuses to
        // write, which keeps the old values recoverable. Once the file has been moved aside,
        // saving is allowed again.
        _cacheLocked = !KeepBrokenCache(_remoteConfigCachePath);
    }
}

// Replaces the whole configuration. _configIndex maps each key to its position in _config, so the
// two must change together.
void FirebaseWrapper::SetConfig(const ConfigData& data) {
    _config.clear();
    _configIndex.clear();
    for (const ConfigDataItem& item : data.items) {
        // For a new key the position is the size before the push, which is where the item lands. A
        // repeated key keeps its first position but takes the last value: a=1, b=2, a=3 ends as
        // a=3, b=2.
        auto [found, added] = _configIndex.try_emplace(item.key, _config.size());
        if (added)
            _config.push_back(item);
        else
            _config[found->second] = item;
    }
    // Logs the list as it was received, so repeated keys show up here although _config holds each
    // once.
    DumpRemoteConfig(&data.items);
    _remoteConfigReady = true;
    _remoteConfigInitializing = false;
}

void FirebaseWrapper::FetchRemoteConfig() {
    try {
        // The answer comes in a later frame; a wrapper gone by then is not called.
        std::weak_ptr<int> alive = _alive;
        engine::sdk::RemoteConfig::FetchAsync([this, alive](const engine::sdk::RemoteConfigFetch& fetch) {
            if (alive.lock())
                OnRemoteConfigFetch(fetch);
        });
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Fetched values replace the configuration and are kept in the cache at once, so the next start
// begins with them even when the service cannot be reached then. A failed fetch keeps the cached
// values.
void FirebaseWrapper::OnRemoteConfigFetch(const engine::sdk::RemoteConfigFetch& fetch) {
    if (!fetch.succeeded) {
        Log::Warning("[FirebaseManager.FetchRemoteConfig] not fetched: " + fetch.error +
                     "; the cached configuration stays");
        return;
    }
    ConfigData data;
    for (const auto& [key, value] : fetch.values)
        data.items.emplace_back(key, value);
    SetConfig(data);
    SaveCache();
    if (OnRemoteConfigFetched)
        OnRemoteConfigFetched();
}

// The pointer leads into _config and is good only until the next SetConfig; null means the key is
// absent.
const FirebaseWrapper::ConfigDataItem* FirebaseWrapper::FindConfig(const std::string& key) const {
    auto found = _configIndex.find(key);
    return found == _configIndex.end() ? nullptr : &_config[found->second];
}

// Unlike the number getters, text that is neither "true" nor "false" counts as no value, so
// GetConfigBool returns its default for "1" or "yes". Case is ignored but white space is not
// trimmed. `value` is untouched when the result is false.
bool FirebaseWrapper::GetConfig(const std::string& key, bool& value) const {
    const ConfigDataItem* item = FindConfig(key);
    if (!item)
        return false;
    std::string lowered = Lowered(item->stringValue);
    if (lowered != "true" && lowered != "false")
        return false;
    value = lowered == "true";
    return true;
}

bool FirebaseWrapper::GetConfig(const std::string& key, int& value) const {
    const ConfigDataItem* item = FindConfig(key);
    if (!item)
        return false;
    // Narrowed like a cast: the low 32 bits of the 64-bit value.
    value = static_cast<int>(ParseEnUsInt64(item->stringValue).value_or(0));
    return true;
}

bool FirebaseWrapper::GetConfig(const std::string& key, float& value) const {
    const ConfigDataItem* item = FindConfig(key);
    if (!item)
        return false;
    // Text that is not a number, or is out of float range, gives 0 and still counts as obtained.
    value = ParseEnUsFloat(item->stringValue).value_or(0.0f);
    return true;
}

bool FirebaseWrapper::GetConfig(const std::string& key, std::string& value) const {
    const ConfigDataItem* item = FindConfig(key);
    if (!item)
        return false;
    value = item->stringValue;
    return true;
}

bool FirebaseWrapper::GetConfigBool(const std::string& key, bool defaultValue) const {
    bool value = false;
    return GetConfig(key, value) ? value : defaultValue;
}

// The default stands in for a missing key only; a present key with unreadable text gives 0.
// GetConfigFloat behaves the same way.
int FirebaseWrapper::GetConfigInt(const std::string& key, int defaultValue) const {
    int value = 0;
    return GetConfig(key, value) ? value : defaultValue;
}

float FirebaseWrapper::GetConfigFloat(const std::string& key, float defaultValue) const {
    float value = 0.0f;
    return GetConfig(key, value) ? value : defaultValue;
}

// With the default left as nullopt, a caller can tell a missing key from one whose text is empty.
std::optional<std::string> FirebaseWrapper::GetConfigString(const std::string& key,
                                                            std::optional<std::string> defaultValue) const {
    std::string value;
    return GetConfig(key, value) ? std::optional<std::string>(std::move(value)) : defaultValue;
}

void FirebaseWrapper::SaveCache() {
    ConfigData data;
    data.items = _config;
    if (_cacheLocked) {
        Log::Error("[FirebaseManager.SaveCache] the broken cache " + _remoteConfigCachePath +
                   " could not be kept, so it is not written over");
        return;
    }
    if (!_fileWriter) {
        Log::Error("[FirebaseManager.SaveCache] no file writer; the cache " + _remoteConfigCachePath +
                   " is not written");
        return;
    }
    // The JSON text is built before the call, so later changes to the configuration do not affect
    // this save. The callback captures nothing and therefore does not need the wrapper to be alive
    // when it runs.
    _fileWriter->SaveAsync(_remoteConfigCachePath, data.ToPrettyJson(), [](std::exception_ptr error) {
        if (error)
            Log::Exception(error);
    });
}

void FirebaseWrapper::DeleteCache() {
    // A save of the cache still queued would otherwise bring it back after the delete.
    if (_fileWriter)
        _fileWriter->WaitIdle();
    // The static overload waits again, on the shared writer, because the one given to this wrapper
    // may be a different one.
    DeleteCache(_remoteConfigCachePath);
}

void FirebaseWrapper::DeleteCache(const std::string& path) {
    // Every save of the game goes through the shared writer: none still queued may land after this.
    engine::AsyncFileWriter::Shared()->WaitIdle();
    // Removing a file that does not exist sets no error, so deleting twice is harmless. The
    // exception object below is only logged, never thrown.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec)
        Log::Exception(std::filesystem::filesystem_error("[FirebaseManager.DeleteCache]", path, ec));
}

// Needs no wrapper instance, but reaches only the default path, not a custom one passed to a
// constructor.
void FirebaseWrapper::DeleteCacheDefaultPath() {
    DeleteCache(MakeDefaultCachePath());
}

void FirebaseWrapper::DumpRemoteConfig(const std::vector<ConfigDataItem>* items) {
    std::string text = "[FirebaseManager.DumpRemoteConfig] RemoteConfig\n";
    if (items) {
        for (const ConfigDataItem& item : *items) {
            std::string value = item.stringValue;
            // The dots are added only if something was cut: a value of exactly 32 characters is
            // shown whole, one of 33 loses its last and gains "...".
            if (CutToCharacters(value, kDumpValueLength))
                value += "...";
            text += "\t" + item.key + " = " + value + "\n";
        }
    }
    Log::Info(text);
}

}  // namespace Pelto
