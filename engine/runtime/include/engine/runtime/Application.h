#pragma once

#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the running application and the few things it may ask of the system.
struct Application {
    // The project's version, from the build.
    static std::string version;
    static inline std::string productName = "Slowstrike";
    // The engine the application runs on (it shares the project's version).
    static inline std::string engineName = "Slowstrike engine";
    // Set by the build configuration: whether this build carries the development tools at all
    // (the debug panel and keys). A release build never has them.
    static const bool hasDevelopmentTools;
    // Whether this run has the development tools on: a build that has them, started for
    // development (the game's --dev). Off by default, so a player never meets them. Tests may
    // switch it to see either behaviour.
    static bool isDevelopmentBuild;
    // Turns the development tools on for this run; throws std::logic_error in a build without them.
    static void EnableDevelopmentTools();
    static inline bool isEditor = false;

    // The folder for saves and caches. A setting (command line or SLOWSTRIKE_DATA_DIR);
    // defaults to $XDG_DATA_HOME/slowstrike or ~/.local/share/slowstrike.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Opens an http(s) address in the user's browser without a shell in between; other
    // schemes are refused. Returns whether a browser was started.
    static bool OpenURL(const std::string& url);

    // Whether any non-loopback network route exists (what a phone calls "reachable").
    static NetworkReachability internetReachability();
    // When set, internetReachability reports this instead (the --offline option, tests).
    static inline std::optional<NetworkReachability> reachabilityOverride;
};

}  // namespace engine
