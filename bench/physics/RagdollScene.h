#pragma once

// The scene both physics benchmarks fling ragdolls in: an 80 m floor whose top is at height 0 and
// up to sixteen ragdolls standing four abreast, rows two metres apart, each flung a little
// differently. Kept in one place so our world and plain Bullet meet the very same scene.
#include "engine/math/Math.h"

namespace ragdollscene {

constexpr float kFixedStep = 0.02f;
constexpr float kFloorSize = 80.0f;
constexpr float kFloorThickness = 1.0f;

inline engine::Vector3 FeetOf(int ragdoll) {
    return {2.0f * static_cast<float>(ragdoll % 4), 0.3f, 2.0f * static_cast<float>(ragdoll / 4)};
}

// Every body of the ragdoll starts with this velocity.
inline engine::Vector3 FlingOf(int ragdoll) {
    return {1.0f, 0, 0.5f * static_cast<float>(ragdoll % 4)};
}

}  // namespace ragdollscene
