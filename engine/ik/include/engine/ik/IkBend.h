#pragma once

#include <array>
#include <string_view>

#include "engine/ik/BipedJoint.h"

namespace engine {

// The trunk's bones that bend when a limb reaches beyond itself: a hand pulling out of reach bends the
// pelvis, spine, chest and upper chest toward its target and turns its clavicle; the head effector bends
// the same spine bones and the neck.
enum class BipedBendBone : int { Pelvis, Spine, Chest, UpperChest, Neck, LeftClavicle, RightClavicle };

inline constexpr int kBipedBendBoneCount = 7;

constexpr int Index(BipedBendBone bone) {
    return static_cast<int>(bone);
}

constexpr BipedJoint BendJoint(BipedBendBone bone) {
    constexpr BipedJoint joints[] = {BipedJoint::Pelvis,       BipedJoint::Spine, BipedJoint::Chest,
                                     BipedJoint::UpperChest,   BipedJoint::Neck,  BipedJoint::LeftClavicle,
                                     BipedJoint::RightClavicle};
    return joints[Index(bone)];
}

// Readable name for error messages, such as "upper chest".
std::string_view BipedBendBoneName(BipedBendBone bone);

// How one trunk bone bends.
struct IkBend {
    // 0: the bone takes its full share of what a limb's pull gives up to a reach beyond the limb; 1: it does
    // not bend at all. What the bones of a chain do not take, the pull drags the whole body for.
    float stiffness = 1.0f;
    // The most the bone turns away from its animated pose, in degrees.
    float maxAngle = 0.0f;
};

// Supple enough that a far reach leans the body in rather than sliding the hips after the hand. The upper
// body bends most at the hips and through the middle of the spine; the neck keeps the head's bearing; a
// clavicle lifts and swings the shoulder a little.
inline constexpr std::array<IkBend, kBipedBendBoneCount> kDefaultBends = {{
    {0.2f, 30.0f},  // pelvis
    {0.2f, 25.0f},  // spine
    {0.2f, 20.0f},  // chest
    {0.3f, 15.0f},  // upper chest
    {0.1f, 40.0f},  // neck
    {0.5f, 15.0f},  // left clavicle
    {0.5f, 15.0f},  // right clavicle
}};

}  // namespace engine
