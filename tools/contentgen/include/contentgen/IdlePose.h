#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// A pose of the generated skeleton: local rotations in bone order and the hips' position in the
// character's space.
struct SkeletonPose {
    std::vector<engine::Quaternion> localRotations;
    engine::Vector3 hipsPosition;
};

// The fighting-stance idle at one point of its breath (0: breathed out, 1: breathed in): guard up,
// lead (left) foot forward, knees bent, trunk turned a little. Limbs are placed by solving for
// where the fists and ankles should be, so the feet stay planted while the body breathes.
SkeletonPose FightingStance(float breath);

// World (character-space) placement of every bone for a pose, in bone order.
struct BonePlacement {
    engine::Vector3 position;
    engine::Quaternion rotation;
};
std::vector<BonePlacement> PlaceBones(const SkeletonPose& pose);

}  // namespace contentgen
