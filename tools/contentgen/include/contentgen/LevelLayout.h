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
    static const std::vector<LevelEnemy> enemies = [] {
        LevelEnemy striker;
        striker.name = "Striker";
        striker.prefab = "Enemies/Striker";
        striker.from = {0.15f, 0.0f, 3.0f};
        striker.to = {0.15f, 0.0f, 0.8f};
        striker.arrival = 1.4f;
        striker.action = "Animations/EnemyPunch";
        striker.actionLength = 0.8f;
        striker.setIkTime = 1.45f;
        striker.setIkSignal = "Signal_RightHand";
        striker.slow = 0.05f;
        striker.slowFrame = 30.0f;

        LevelEnemy shieldBearer;
        shieldBearer.name = "ShieldBearer";
        shieldBearer.prefab = "Enemies/ShieldBearer";
        shieldBearer.from = {-1.5f, 0.0f, 3.9f};
        shieldBearer.to = {-0.35f, 0.0f, 0.9f};
        shieldBearer.arrival = 3.6f;
        shieldBearer.action = "Animations/EnemyShieldRaise";
        shieldBearer.actionLength = 0.6f;
        shieldBearer.setIkTime = 4.2f;
        shieldBearer.setIkSignal = "Signal_RightLeg";
        shieldBearer.slow = 0.1f;
        shieldBearer.slowFrame = 12.0f;
        return std::vector<LevelEnemy>{striker, shieldBearer};
    }();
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
