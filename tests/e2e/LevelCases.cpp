/*
 * Turns the level list into test cases, numbering levels separately per group, and writes the save
 * text that starts one. If the list does not load, there are no cases.
 */
#include "LevelCases.h"

#include <fmt/format.h>

#include "Engine.h"
#include "flow/GameTypes.h"
#include "state/LevelList.h"

std::vector<LevelCase> LevelCases() {
    Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    RegisterGameTypes();
    // Each group counts only its own levels: names "a", "b-white", "c" get indices 0, 0, 1.
    std::vector<LevelCase> cases;
    int plain = 0, white = 0;
    if (auto list = Resources::Load<LevelList>("Levels/LevelList"))
        for (const std::string& name : list->names) {
            if (name.find("white") == std::string::npos)
                cases.push_back({name, plain++, "Default"});
            else
                cases.push_back({name, white++, "TestWhite"});
        }
    Resources::UnloadAll();
    return cases;
}

std::string Save(const LevelCase& level) {
    return fmt::format("{{\"level\":{0},\"totalLevel\":{0},\"drawLineVibration\":false,\"test\":\"{1}\"}}\n",
                       level.index, level.group);
}
