#pragma once

#include <string_view>

#include "engine/ik/BipedJoint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The places the biped solver can be driven from. Hands and feet drive the end of their limb, shoulders
// and thighs the root of their limb, the body the pelvis (and with it the whole trunk).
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
};

inline constexpr int kBipedEffectorCount = 9;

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
    // Turns the effector's bone (hand, foot or pelvis) toward `rotation`. Shoulders and thighs have no bone
    // of their own to turn, so they ignore it.
    float rotationWeight = 0.0f;
    // Hands only: how much an undriven hand is carried along with the chest when the body moves
    // (1: it keeps its place relative to the chest, 0: it keeps its place in the world).
    float maintainRelativePositionWeight = 0.0f;
};

}  // namespace engine
