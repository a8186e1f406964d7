#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/runtime/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace engine {

std::string Application::version = SLOWSTRIKE_VERSION;
const bool Application::hasDevelopmentTools = SLOWSTRIKE_DEVELOPMENT_BUILD;
bool Application::isDevelopmentBuild = false;

void Application::EnableDevelopmentTools() {
    if (!hasDevelopmentTools)
        throw std::logic_error(
            "this build has no development tools (configure it with -DSLOWSTRIKE_DEVELOPMENT_BUILD=ON)");
    isDevelopmentBuild = true;
}

namespace {

std::string& DataPathSetting() {
    static std::string path;
    return path;
}

std::string DefaultDataPath() {
    if (const char* env = std::getenv("SLOWSTRIKE_DATA_DIR"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/slowstrike";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/slowstrike";
    return "./slowstrike-data";
}

bool IsWebAddress(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21)
            return false;
    return true;
}

}  // namespace

std::string Application::persistentDataPath() {
    if (DataPathSetting().empty())
        DataPathSetting() = DefaultDataPath();
    return DataPathSetting();
}

void Application::SetPersistentDataPath(std::string path) {
    DataPathSetting() = std::move(path);
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        // Shown escaped: a line feed or other control character in it must not split the log line.
        std::string shown;
        for (unsigned char c : url)
            shown +=
                c < 0x20 || c == 0x7f ? fmt::format("\\x{:02x}", c) : std::string(1, static_cast<char>(c));
        Log::Warning("[Application.OpenURL] refused address: " + shown);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    return true;
#else
    // The address is passed as one argument to the opener, never through a shell.
    char opener[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("[Application.OpenURL] no browser opener available");
        return false;
    }
    // The opener usually hands the address to a running browser and exits at once; waiting for it
    // on the side keeps it from lingering as a zombie for the rest of the game's life.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

NetworkReachability Application::internetReachability() {
    if (reachabilityOverride)
        return *reachabilityOverride;
#ifdef __EMSCRIPTEN__
    if (!EM_ASM_INT({ return navigator.onLine ? 1 : 0; }))
        return NetworkReachability::NotReachable;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
    // A default route in the kernel's table means packets can leave this machine.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string interface, destination;
        fields >> interface >> destination;
        if (destination == "00000000" && interface != "lo")
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

}  // namespace engine
