#pragma once

#include <string_view>

#include "engine/ik/BipedJoint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The places the biped solver can be driven from. Hands and feet drive the end of their limb, shoulders
// and thighs the root of their limb, the body the pelvis (and with it the whole trunk), the head the top of
// the trunk, which bends through the spine and neck to follow it (only bends: the head never drags the hips,
// and it gets as near its target as the bones' stiffness and limits let it).
enum class BipedEffector : int {
    Body,
    LeftHand,
    RightHand,
    LeftShoulder,
    RightShoulder,
    LeftFoot,
    RightFoot,
    LeftThigh,
    RightThigh,
    Head,
};

inline constexpr int kBipedEffectorCount = 10;

constexpr int Index(BipedEffector effector) {
    return static_cast<int>(effector);
}

// The end effector (hand or foot) and the root effector (shoulder or thigh) of a limb.
constexpr BipedEffector EndEffector(BipedLimb limb) {
    constexpr BipedEffector ends[] = {BipedEffector::LeftHand, BipedEffector::RightHand,
                                      BipedEffector::LeftFoot, BipedEffector::RightFoot};
    return ends[Index(limb)];
}
constexpr BipedEffector RootEffector(BipedLimb limb) {
    constexpr BipedEffector roots[] = {BipedEffector::LeftShoulder, BipedEffector::RightShoulder,
                                       BipedEffector::LeftThigh, BipedEffector::RightThigh};
    return roots[Index(limb)];
}

std::string_view BipedEffectorName(BipedEffector effector);

// A target in world space and how strongly the solver follows it. Weights lie in [0, 1]; at 0 the
// effector has no say at all.
struct IkEffector {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    // Turns the effector's bone toward `rotation`: the hand, foot, pelvis or head; a shoulder turns its
    // clavicle (ignored on a skeleton without one), carrying the arm along; a thigh turns the thigh at the
    // hip, carrying the leg along, or, while its foot is held, swings the knee around the hip-to-foot line as
    // far as the foot allows.
    float rotationWeight = 0.0f;
    // Hands only: how much an undriven hand is carried along with the chest when the body moves
    // (1: it keeps its place relative to the chest, 0: it keeps its place in the world).
    float maintainRelativePositionWeight = 0.0f;
};

}  // namespace engine
