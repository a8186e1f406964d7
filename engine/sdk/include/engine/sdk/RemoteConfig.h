#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::sdk {

// A remote-configuration file that cannot be used; the message names the file and the key.
class RemoteConfigSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the simulated remote-configuration service holds. There is no such service on this machine:
// the values are set here (the game reads them from its settings folder, tests set them). With no
// values set the service cannot be reached and every fetch fails.
struct RemoteConfigSettings {
    static inline std::optional<std::map<std::string, std::string>> values;

    // Reads a JSON object of text values ("interstitial_interval_s": "30"); a missing file
    // leaves the service unreachable. Errors name the file and the key.
    static void Load(const std::filesystem::path& path);
};

// The outcome of one fetch: the values the service holds, or why there are none.
struct RemoteConfigFetch {
    bool succeeded = false;
    std::map<std::string, std::string> values;
    std::string error;
};

// The remote-configuration half of the analytics SDK: a fetch answered on the main thread in a
// later frame, like the dependency check.
class RemoteConfig {
public:
    static void FetchAsync(std::function<void(const RemoteConfigFetch&)> continuation);
};

}  // namespace engine::sdk
