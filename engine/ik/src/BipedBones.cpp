#include "BipedBones.h"

#include <cstring>

namespace engine {
namespace {

using B = HumanBodyBones;

// The humanoid bone of every joint, in joint order.
constexpr std::array<HumanBodyBones, kBipedJointCount> kSources = {
    B::Hips,          B::Spine,         B::Chest,         B::UpperChest,    B::Neck,
    B::Head,          B::LeftShoulder,  B::LeftUpperArm,  B::LeftLowerArm,  B::LeftHand,
    B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::RightHand,     B::LeftUpperLeg,
    B::LeftLowerLeg,  B::LeftFoot,      B::RightUpperLeg, B::RightLowerLeg, B::RightFoot,
};

// Bitwise, so that a pose the solver handed through unchanged is never written back.
bool Same(const JointPose& a, const JointPose& b) {
    return std::memcmp(&a, &b, sizeof(JointPose)) == 0;
}

}  // namespace

std::optional<std::string> BipedBones::Bind(Animator& animator) {
    joints_ = BipedJointSet::All();
    for (int i = 0; i < kBipedJointCount; ++i) {
        const auto joint = static_cast<BipedJoint>(i);
        bones_[i] = animator.GetBoneTransform(kSources[i]);
        if (bones_[i])
            continue;
        if (!IsOptional(joint))
            return "the humanoid maps no " + std::string(HumanBoneName(kSources[i])) + " bone";
        joints_ = joints_.Without(joint);
    }
    return std::nullopt;
}

void BipedBones::ReadPose(std::span<JointPose> pose) const {
    for (int i = 0; i < kBipedJointCount; ++i)
        pose[i] = bones_[i] ? JointPose{bones_[i]->position(), bones_[i]->rotation()} : JointPose{};
}

void BipedBones::WritePose(std::span<const JointPose> animated, std::span<const JointPose> solved,
                           std::vector<MovedBone>& moved) const {
    // Farther than this from where its parent carries it, a joint was moved, not just turned.
    constexpr float kMovedDistance = 1e-5f;
    std::array<bool, kBipedJointCount> written{};
    for (int i = 0; i < kBipedJointCount; ++i) {
        if (!bones_[i])
            continue;
        const int parent = joints_.ParentOf(i);
        if (Same(animated[i], solved[i]) && (parent < 0 || !written[parent]))
            continue;
        written[i] = true;
        Transform* bone = bones_[i];
        if (parent < 0) {
            bone->SetPositionAndRotation(solved[i].position, solved[i].rotation);
            continue;
        }
        bone->SetRotation(solved[i].rotation);
        if (Vector3::Distance(bone->position(), solved[i].position) > kMovedDistance) {
            moved.push_back({bone, bone->localPosition()});
            bone->SetPosition(solved[i].position);
        }
    }
}

void PutBack(std::vector<MovedBone>& moved) {
    // Latest first, so that a bone moved twice ends where it started.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        if (it->bone)
            it->bone->SetLocalPosition(it->localPosition);
    moved.clear();
}

}  // namespace engine
