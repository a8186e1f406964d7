#pragma once

#include <array>
#include <string_view>

namespace engine {

// The joints the biped solver reads and writes, parents before children. The spine chain and the head
// only follow the body; the arms start at the upper arm (the shoulder) and the legs at the thigh.
enum class BipedJoint : int {
    Pelvis,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftCalf,
    LeftFoot,
    RightThigh,
    RightCalf,
    RightFoot,
};

inline constexpr int kBipedJointCount = 17;

// Parent index of every joint (-1 for the pelvis). Each parent comes before its children, so a pose
// can be written back in index order.
inline constexpr std::array<int, kBipedJointCount> kBipedParents = {
    -1,  // Pelvis
    0,   // Spine
    1,   // Chest
    2,   // Neck
    3,   // Head
    2,   // LeftUpperArm
    5,   // LeftForearm
    6,   // LeftHand
    2,   // RightUpperArm
    8,   // RightForearm
    9,   // RightHand
    0,   // LeftThigh
    11,  // LeftCalf
    12,  // LeftFoot
    0,   // RightThigh
    14,  // RightCalf
    15,  // RightFoot
};

constexpr int Index(BipedJoint joint) {
    return static_cast<int>(joint);
}
constexpr int BipedParent(BipedJoint joint) {
    return kBipedParents[Index(joint)];
}

// Readable name for error messages, such as "left forearm".
std::string_view BipedJointName(BipedJoint joint);

// The four two-bone limbs, each a root (shoulder or hip), a middle joint (elbow or knee) and an end bone
// (hand or foot).
enum class BipedLimb : int { LeftArm, RightArm, LeftLeg, RightLeg };

inline constexpr int kBipedLimbCount = 4;

struct BipedLimbJoints {
    BipedJoint root;
    BipedJoint mid;
    BipedJoint end;
};

constexpr int Index(BipedLimb limb) {
    return static_cast<int>(limb);
}

constexpr BipedLimbJoints LimbJoints(BipedLimb limb) {
    switch (limb) {
        case BipedLimb::LeftArm:
            return {BipedJoint::LeftUpperArm, BipedJoint::LeftForearm, BipedJoint::LeftHand};
        case BipedLimb::RightArm:
            return {BipedJoint::RightUpperArm, BipedJoint::RightForearm, BipedJoint::RightHand};
        case BipedLimb::LeftLeg:
            return {BipedJoint::LeftThigh, BipedJoint::LeftCalf, BipedJoint::LeftFoot};
        case BipedLimb::RightLeg:
            break;
    }
    return {BipedJoint::RightThigh, BipedJoint::RightCalf, BipedJoint::RightFoot};
}

constexpr bool IsArm(BipedLimb limb) {
    return limb == BipedLimb::LeftArm || limb == BipedLimb::RightArm;
}

std::string_view BipedLimbName(BipedLimb limb);

}  // namespace engine
