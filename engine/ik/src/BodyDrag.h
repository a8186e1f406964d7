#pragma once

#include <array>

#include "engine/ik/BipedJoint.h"
#include "engine/math/Vector3.h"

namespace engine {

// How far one limb can reach, seen from the trunk: when the trunk is shifted by t, the vector from the
// limb's root to its goal is `offset + follow * t` (follow is negative when the goal stays put and the
// root rides with the trunk, zero when both ride along).
struct LimbReach {
    Vector3 offset;
    float follow = 0.0f;
    float length = 0.0f;
    float weight = 0.0f;
    float pull = 0.0f;
};

// The shift of the trunk, starting from `rest` (where the body effector puts it). Limbs whose goals are out
// of reach at rest drag the trunk by their pull, sharing the drag once their pulls add up to 1; weighted
// limbs that reach their goals at rest keep reaching them, so they hold the trunk back.
Vector3 SolveBodyDrag(const std::array<LimbReach, kBipedLimbCount>& limbs, Vector3 rest, int iterations);

}  // namespace engine
