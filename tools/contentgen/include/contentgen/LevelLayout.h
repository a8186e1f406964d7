#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// One enemy of the first level: which template, where it walks from and to (a straight cart path,
// arriving at `arrival` timeline seconds), the move it makes on arrival, and its set-IK mark.
struct LevelEnemy {
    std::string name;
    std::string prefab;
    engine::Vector3 from;
    engine::Vector3 to;
    float arrival = 0.0f;
    std::string action;  // clip played on arrival
    float actionLength = 0.0f;
    float setIkTime = 0.0f;
    std::string setIkSignal;
    // The set-IK phase starts at this time scale and eases into the freeze over slowFrame 60ths
    // of a second of game time.
    float slow = 0.0f;
    float slowFrame = 0.0f;
};

// In the order the fighter meets them: a striker whose punch lands unless the fighter strikes
// first, then a shield bearer who covers its chest.
inline const std::vector<LevelEnemy>& LevelEnemies() {
    static const std::vector<LevelEnemy> enemies = {
        {"Striker",
         "Enemies/Striker",
         {0.15f, 0.0f, 3.0f},
         {0.15f, 0.0f, 0.8f},
         1.4f,
         "Animations/EnemyPunch",
         0.8f,
         1.45f,
         "Signal_RightHand",
         0.05f,
         30.0f},
        {"ShieldBearer",
         "Enemies/ShieldBearer",
         {-1.6f, 0.0f, 3.8f},
         {-0.45f, 0.0f, 0.75f},
         3.6f,
         "Animations/EnemyShieldRaise",
         0.6f,
         4.2f,
         "Signal_RightLeg",
         0.05f,
         30.0f},
    };
    return enemies;
}

// The clear mark, once both have fallen, and the end of the timeline, which plays on under the
// clear screen.
constexpr float kClearTime = 5.0f;
constexpr float kTimelineEnd = 8.0f;

// The physics layer of the ground, which the handle drag casts its rays against.
constexpr int kGroundLayer = 10;
constexpr const char* kLevelTimeline = "Levels/Level01/Timeline";

}  // namespace contentgen
