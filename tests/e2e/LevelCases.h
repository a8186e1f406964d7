#pragma once

#include <string>
#include <vector>

// Every level of the level list, each with the A/B group that plays it: the levels named with
// "white" belong to the "TestWhite" group alone, the others to every other group.
struct LevelCase {
    std::string name;
    int index;          // in the list its group plays
    std::string group;  // the A/B group that plays it
};

std::vector<LevelCase> LevelCases();
// The saved progress that starts the game at the level.
std::string Save(const LevelCase& level);
