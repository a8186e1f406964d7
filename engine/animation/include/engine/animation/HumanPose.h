#pragma once

#include <array>
#include <optional>

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Math.h"

namespace engine {

// What a clip says about a skeleton at one moment: local rotations of the bones it keys and
// the hips' local position. Bones it leaves out stay at the skeleton's rest pose.
struct HumanPose {
    std::array<std::optional<Quaternion>, kHumanBoneCount> rotations;
    std::optional<Vector3> rootPosition;

    std::optional<Quaternion>& rotation(HumanBodyBones bone) { return rotations[static_cast<size_t>(bone)]; }
    const std::optional<Quaternion>& rotation(HumanBodyBones bone) const {
        return rotations[static_cast<size_t>(bone)];
    }

    // This pose with the bones it leaves out taken from base.
    HumanPose Over(const HumanPose& base) const;

    // weight 0 gives a, 1 gives b; a bone keyed on one side only keeps that side's value.
    static HumanPose Blend(const HumanPose& a, const HumanPose& b, float weight);
};

}  // namespace engine
