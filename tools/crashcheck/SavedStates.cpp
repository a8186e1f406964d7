#include "SavedStates.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/Files.h"
#include "engine/runtime/PlayerPrefs.h"
#include "frame/UserData.h"

namespace SavedStates {
namespace {

constexpr const char* kPrefsKey = "crashcheck.state";

std::string Expect(const std::string& what, long long found, long long complete) {
    if (found == complete || found == complete + 1)
        return "";
    return fmt::format("{} holds state {}, expected {} or {}", what, found, complete, complete + 1);
}

// The state in one file, read without the game's code; nothing when the file is absent.
std::optional<long long> ReadState(const std::filesystem::path& file,
                                   long long (*state)(const nlohmann::json&)) {
    auto text = engine::files::ReadText(file);
    if (!text)
        return std::nullopt;
    return state(nlohmann::json::parse(*text));  // throws on half a file
}

long long UserState(const nlohmann::json& json) {
    return json.at("level").get<long long>();
}
long long PrefsState(const nlohmann::json& json) {
    return std::stoll(json.at(kPrefsKey).get<std::string>());
}

}  // namespace

std::string Restart(long long complete) {
    auto user = UserData::Load();
    engine::PlayerPrefs::Reload();
    std::string problem = Expect("the user save", user->level, complete);
    if (problem.empty() && complete > 0)
        problem =
            Expect("the preferences", std::stoll(engine::PlayerPrefs::GetString(kPrefsKey, "0")), complete);
    return problem;
}

void SaveAll(long long state) {
    auto user = std::make_shared<UserData>();
    user->level = static_cast<int>(state);
    user->totalLevel = static_cast<int>(state);
    user->test = "Default";
    user->Save();
    engine::PlayerPrefs::SetString(kPrefsKey, std::to_string(state));
    engine::PlayerPrefs::Save();
}

std::string Check(const std::filesystem::path& data, long long complete) {
    struct File {
        const char* what;
        std::filesystem::path path;
        long long (*state)(const nlohmann::json&);
    };
    const File files[] = {{"the user save", data / UserData::kPath, UserState},
                          {"the preferences", data / "PlayerPrefs.json", PrefsState}};
    for (const File& file : files) {
        try {
            auto state = ReadState(file.path, file.state);
            if (!state) {
                if (complete > 0)
                    return std::string(file.what) + " is missing";
                continue;
            }
            if (std::string problem = Expect(file.what, *state, complete); !problem.empty())
                return problem;
        } catch (const std::exception& error) {
            return std::string(file.what) + " cannot be read: " + error.what();
        }
    }
    std::error_code ec;
    for (auto& entry : std::filesystem::recursive_directory_iterator(data, ec))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            return "a broken copy was kept: " + entry.path().string();
    return "";
}

}  // namespace SavedStates
