#pragma once

#include <string>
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

// Gives `bone` a world (character-space) rotation, whatever its parents do.
void Orient(SkeletonPose& pose, size_t bone, engine::Quaternion world);
// Bends a two-bone limb so that the end joint reaches target, the middle joint bending toward hint.
void PlaceLimb(SkeletonPose& pose, const std::string& upper, const std::string& middle,
               const std::string& end, engine::Vector3 target, engine::Vector3 hint);

}  // namespace contentgen
