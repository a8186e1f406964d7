#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class AsyncFileWriter;
namespace sdk {
struct RemoteConfigFetch;
}
}  // namespace engine

namespace Pelto {

// The game's only door to analytics and remote configuration. Events are accepted from
// construction on and queued while the SDK checks its dependencies; once it is ready they are
// sent, after the user properties. If it cannot be used (China, a failed check, a start that
// throws) analytics is off and events are dropped. The remote configuration is a dictionary of
// text values, loaded from a cache file at construction, fetched once analytics are ready (and then
// written to the cache), and read through typed getters.
// The records (Param, Event, UserProperty, ConfigData, ConfigDataItem) have headers of their own.
class FirebaseWrapper {
public:
    enum class EventType { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
    struct Param;
    struct Event;
    struct UserProperty;
    struct ConfigData;
    struct ConfigDataItem;
    using FileWriter = engine::AsyncFileWriter;
    using PropertyPairs = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kCacheFileName = "pelto_firebase_manager_cache.json";

    // An empty cache path means the default one in the persistent data folder.
    explicit FirebaseWrapper(std::shared_ptr<FileWriter> fileWriter, std::string remoteConfigCachePath = "");
    ~FirebaseWrapper();
    FirebaseWrapper(const FirebaseWrapper&) = delete;
    FirebaseWrapper& operator=(const FirebaseWrapper&) = delete;

    // Starts the SDK; called once.
    void Initialize(bool fetchForced, bool isInChina);
    void AddEvent(EventType eventType);
    void AddEvent(EventType eventType, std::vector<Param> parameters);
    void AddEvent(std::string customEventName);
    void AddEvent(std::string customEventName, std::vector<Param> parameters);
    void AddErrorEvent(const std::string& message);
    void SetUserProperty(const PropertyPairs& properties);

    bool AnalyticsInitializing() const { return _analyticsInitializing; }
    bool AnalyticsReady() const { return _analyticsReady; }
    bool RemoteConfigInitializing() const { return _remoteConfigInitializing; }
    bool RemoteConfigReady() const { return _remoteConfigReady; }
    // Called after each successful fetch of the remote values (which are then in the cache).
    std::function<void()> OnRemoteConfigFetched;

    bool GetConfigBool(const std::string& key, bool defaultValue = false) const;
    int GetConfigInt(const std::string& key, int defaultValue = 0) const;
    float GetConfigFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::optional<std::string> GetConfigString(const std::string& key,
                                               std::optional<std::string> defaultValue = std::nullopt) const;
    // Whether a value was obtained; a present key whose text is not a number gives 0.
    bool GetConfig(const std::string& key, bool& value) const;
    bool GetConfig(const std::string& key, int& value) const;
    bool GetConfig(const std::string& key, float& value) const;
    bool GetConfig(const std::string& key, std::string& value) const;

    // Writes the configuration to the cache file through the file writer, asynchronously.
    void SaveCache();
    void DeleteCache();
    static void DeleteCache(const std::string& path);
    static void DeleteCacheDefaultPath();
    static std::string MakeDefaultCachePath();
    // Logs the items, values longer than 32 characters cut; none logs only the header.
    static void DumpRemoteConfig(const std::vector<ConfigDataItem>* items);

    const std::string& remoteConfigCachePath() const { return _remoteConfigCachePath; }
    std::size_t queuedEventCount() const;

private:
    void AddQueuedEvent(Event event);
    void OnDependencyCheck(int status);
    void SwitchOff();
    void TrySend();
    static void Send(const Event& event);
    void LoadCache();
    // Once analytics are ready: the remote values, then the cache written with them.
    void FetchRemoteConfig();
    void OnRemoteConfigFetch(const engine::sdk::RemoteConfigFetch& fetch);
    void SetConfig(const ConfigData& data);
    const ConfigDataItem* FindConfig(const std::string& key) const;

    bool _analyticsInitializing = true;
    bool _remoteConfigInitializing = true;
    bool _analyticsReady = false;
    bool _remoteConfigReady = false;
    bool _fetchForced = false;
    std::unique_ptr<std::deque<Event>> _eventQueue;
    std::unique_ptr<UserProperty> _userProperty;
    std::shared_ptr<FileWriter> _fileWriter;
    std::string _remoteConfigCachePath;
    // A broken cache that could not be moved aside stays as it is.
    bool _cacheLocked = false;
    // The configuration by key, in the order keys were first added.
    std::vector<ConfigDataItem> _config;
    std::unordered_map<std::string, std::size_t> _configIndex;
    // Expires with the wrapper, so an answer that arrives later finds it gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Pelto
