#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The joints the biped solver reads and writes, parents before children. The trunk runs from the pelvis up
// the spine, chest and upper chest to the neck and head; each arm hangs from its clavicle and starts at the
// upper arm (the shoulder), each leg hangs from the pelvis and starts at the thigh.
enum class BipedJoint : int {
    Pelvis,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftClavicle,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightClavicle,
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

inline constexpr int kBipedJointCount = 20;

// Parent index of every joint (-1 for the pelvis). Each parent comes before its children, so a pose
// can be written back in index order.
inline constexpr std::array<int, kBipedJointCount> kBipedParents = {
    -1,  // Pelvis
    0,   // Spine
    1,   // Chest
    2,   // UpperChest
    3,   // Neck
    4,   // Head
    3,   // LeftClavicle
    6,   // LeftUpperArm
    7,   // LeftForearm
    8,   // LeftHand
    3,   // RightClavicle
    10,  // RightUpperArm
    11,  // RightForearm
    12,  // RightHand
    0,   // LeftThigh
    14,  // LeftCalf
    15,  // LeftFoot
    0,   // RightThigh
    17,  // RightCalf
    18,  // RightFoot
};

constexpr int Index(BipedJoint joint) {
    return static_cast<int>(joint);
}
constexpr int BipedParent(BipedJoint joint) {
    return kBipedParents[Index(joint)];
}

// Skeletons differ in the middle of the trunk: the chest, upper chest, neck and clavicles may be missing.
// Every other joint is required.
constexpr bool IsOptional(BipedJoint joint) {
    switch (joint) {
        case BipedJoint::Chest:
        case BipedJoint::UpperChest:
        case BipedJoint::Neck:
        case BipedJoint::LeftClavicle:
        case BipedJoint::RightClavicle:
            return true;
        default:
            return false;
    }
}

// The joints a skeleton has.
class BipedJointSet {
public:
    static constexpr BipedJointSet All() { return BipedJointSet((1u << kBipedJointCount) - 1u); }

    constexpr bool Has(BipedJoint joint) const { return (bits_ >> Index(joint)) & 1u; }
    constexpr BipedJointSet Without(BipedJoint joint) const {
        return BipedJointSet(bits_ & ~(1u << Index(joint)));
    }

    // The nearest ancestor of `joint` the skeleton has (-1 for the pelvis): a missing joint's children hang
    // from its parent.
    constexpr int ParentOf(int joint) const {
        int parent = kBipedParents[joint];
        while (parent >= 0 && !((bits_ >> parent) & 1u))
            parent = kBipedParents[parent];
        return parent;
    }

private:
    constexpr explicit BipedJointSet(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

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

// The clavicle an arm hangs from.
constexpr BipedJoint Clavicle(BipedLimb arm) {
    return arm == BipedLimb::LeftArm ? BipedJoint::LeftClavicle : BipedJoint::RightClavicle;
}

std::string_view BipedLimbName(BipedLimb limb);

}  // namespace engine
