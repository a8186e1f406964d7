#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// Where the first level's grunts stand, in the order the fighter meets them.
struct LevelGrunt {
    std::string name;
    engine::Vector3 position;
};

inline const std::vector<LevelGrunt>& LevelGrunts() {
    static const std::vector<LevelGrunt> grunts = {{"Grunt1", {-0.7f, 0.0f, 1.8f}},
                                                   {"Grunt2", {0.7f, 0.0f, 2.2f}}};
    return grunts;
}

// The physics layer of the ground, which the handle drag casts its rays against.
constexpr int kGroundLayer = 10;
constexpr const char* kLevelTimeline = "Levels/Level01/Timeline";

}  // namespace contentgen
