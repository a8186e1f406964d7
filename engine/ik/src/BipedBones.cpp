#include "BipedBones.h"

#include <cstring>

namespace engine {
namespace {

using B = HumanBodyBones;

struct JointSource {
    BipedJoint joint;
    // Tried in order; the first the humanoid maps is the joint's bone.
    std::array<HumanBodyBones, 3> candidates;
    int candidateCount;
};

constexpr std::array<JointSource, kBipedJointCount> kSources = {{
    {BipedJoint::Pelvis, {B::Hips}, 1},
    {BipedJoint::Spine, {B::Spine}, 1},
    {BipedJoint::Chest, {B::UpperChest, B::Chest, B::Spine}, 3},
    {BipedJoint::Neck, {B::Neck, B::Head}, 2},
    {BipedJoint::Head, {B::Head}, 1},
    {BipedJoint::LeftUpperArm, {B::LeftUpperArm}, 1},
    {BipedJoint::LeftForearm, {B::LeftLowerArm}, 1},
    {BipedJoint::LeftHand, {B::LeftHand}, 1},
    {BipedJoint::RightUpperArm, {B::RightUpperArm}, 1},
    {BipedJoint::RightForearm, {B::RightLowerArm}, 1},
    {BipedJoint::RightHand, {B::RightHand}, 1},
    {BipedJoint::LeftThigh, {B::LeftUpperLeg}, 1},
    {BipedJoint::LeftCalf, {B::LeftLowerLeg}, 1},
    {BipedJoint::LeftFoot, {B::LeftFoot}, 1},
    {BipedJoint::RightThigh, {B::RightUpperLeg}, 1},
    {BipedJoint::RightCalf, {B::RightLowerLeg}, 1},
    {BipedJoint::RightFoot, {B::RightFoot}, 1},
}};

// Bitwise, so that a pose the solver handed through unchanged is never written back.
bool Same(const JointPose& a, const JointPose& b) {
    return std::memcmp(&a, &b, sizeof(JointPose)) == 0;
}

}  // namespace

std::optional<std::string> BipedBones::Bind(Animator& animator) {
    for (const JointSource& source : kSources) {
        Transform* bone = nullptr;
        for (int i = 0; i < source.candidateCount && !bone; ++i)
            bone = animator.GetBoneTransform(source.candidates[i]);
        if (!bone)
            return "the humanoid maps no " + std::string(HumanBoneName(source.candidates[0])) + " bone";
        bones_[Index(source.joint)] = bone;
    }
    return std::nullopt;
}

void BipedBones::ReadPose(std::span<JointPose> pose) const {
    for (int i = 0; i < kBipedJointCount; ++i)
        pose[i] = {bones_[i]->position(), bones_[i]->rotation()};
}

void BipedBones::WritePose(std::span<const JointPose> animated, std::span<const JointPose> solved,
                           std::vector<MovedBone>& moved) const {
    // Farther than this from where its parent carries it, a joint was moved, not just turned.
    constexpr float kMovedDistance = 1e-5f;
    std::array<bool, kBipedJointCount> written{};
    for (int i = 0; i < kBipedJointCount; ++i) {
        const int parent = kBipedParents[i];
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
