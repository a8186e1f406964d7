/*
 * Ties humanoid bones to the transforms of one skeleton, then poses it and estimates its centre of
 * mass. MapHumanBones turns paths into the list that Bind stores, and Bind records the rotations
 * and the hips position of that moment as the rest state. ApplyPose falls back to this state for
 * whatever a pose leaves out, so Bind has to run while the skeleton stands at rest.
 */
#include "engine/animation/Avatar.h"

#include <initializer_list>

namespace engine {
namespace {

using B = HumanBodyBones;

// A body segment runs from its bone to the first mapped bone of `ends` (a point when none is
// mapped). Mass fractions follow common anthropometric tables for an adult.
struct Segment {
    B bone;
    std::initializer_list<B> ends;
    float mass;
};

// The fractions add up to 1 when every bone that starts a segment is mapped. Neck and toes serve
// only as segment ends, and shoulders carry no mass.
const Segment kSegments[] = {
    {B::Hips, {B::Spine}, 0.142f},
    {B::Spine, {B::Chest, B::UpperChest, B::Neck}, 0.139f},
    {B::Chest, {B::UpperChest, B::Neck}, 0.108f},
    {B::UpperChest, {B::Neck}, 0.108f},
    {B::Head, {}, 0.081f},
    {B::LeftUpperArm, {B::LeftLowerArm}, 0.028f},
    {B::LeftLowerArm, {B::LeftHand}, 0.016f},
    {B::LeftHand, {}, 0.006f},
    {B::RightUpperArm, {B::RightLowerArm}, 0.028f},
    {B::RightLowerArm, {B::RightHand}, 0.016f},
    {B::RightHand, {}, 0.006f},
    {B::LeftUpperLeg, {B::LeftLowerLeg}, 0.100f},
    {B::LeftLowerLeg, {B::LeftFoot}, 0.0465f},
    {B::LeftFoot, {B::LeftToes}, 0.0145f},
    {B::RightUpperLeg, {B::RightLowerLeg}, 0.100f},
    {B::RightLowerLeg, {B::RightFoot}, 0.0465f},
    {B::RightFoot, {B::RightToes}, 0.0145f},
};

}  // namespace

std::vector<HumanBone> MapHumanBones(const Transform& root,
                                     const std::vector<std::pair<HumanBodyBones, std::string>>& paths) {
    std::vector<HumanBone> bones;
    for (const auto& [bone, path] : paths) {
        // An empty path stands for the root itself, so the root can be a bone too.
        Transform* found = path.empty() ? const_cast<Transform*>(&root) : root.Find(path);
        if (!found)
            throw ContentError("object \"" + root.GetName() + "\": bone " + std::string(HumanBoneName(bone)) +
                               ": no child at path \"" + path + "\"");
        bones.push_back({bone, found});
    }
    return bones;
}

// Clearing the map first means a rebind drops bones absent from the new list; a bone listed twice
// keeps its last transform.
void Avatar::Bind(const std::vector<HumanBone>& bones) {
    bones_ = {};
    for (const HumanBone& entry : bones)
        bones_[static_cast<size_t>(entry.bone)] = entry.transform;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].get();
        restLocal_[i] = t ? t->localRotation() : Quaternion::identity();
        restWorld_[i] = t ? t->rotation() : Quaternion::identity();
    }
    Transform* hips = bone(B::Hips);
    restHipsPosition_ = hips ? hips->localPosition() : Vector3();
    bound_ = true;
}

Transform* Avatar::bone(HumanBodyBones id) const {
    int index = static_cast<int>(id);
    if (index < 0 || index >= kHumanBoneCount)
        return nullptr;
    return bones_[static_cast<size_t>(index)].get();
}

// Unmapped bones stay without an entry, so layering this pose over another does not overwrite
// them.
HumanPose Avatar::RestPose() const {
    HumanPose pose;
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i])
            pose.rotations[i] = restLocal_[i];
    if (bone(B::Hips))
        pose.rootPosition = restHipsPosition_;
    return pose;
}

// A pose without entries makes ApplyPose use the rest value for each mapped bone and for the hips
// position.
void Avatar::RestorePose() const {
    ApplyPose(HumanPose{});
}

void Avatar::ApplyPose(const HumanPose& pose) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (Transform* t = bones_[i].get())
            t->SetLocalRotation(pose.rotations[i].value_or(restLocal_[i]));
    if (Transform* hips = bone(B::Hips))
        hips->SetLocalPosition(pose.rootPosition.value_or(restHipsPosition_));
}

// Divides by the mass actually found, so unmapped bones do not pull the result toward the origin.
// With only Hips at height 1 and Head at 1.6 mapped, the height is (0.142 + 0.1296) / 0.223, about
// 1.22.
Vector3 Avatar::CenterOfMass(Vector3 fallback) const {
    Vector3 sum;
    float mass = 0.0f;
    for (const Segment& segment : kSegments) {
        Transform* start = bone(segment.bone);
        if (!start)
            continue;
        Vector3 centre = start->position();
        for (B end : segment.ends)
            if (Transform* t = bone(end)) {
                centre = (centre + t->position()) * 0.5f;
                break;
            }
        sum += centre * segment.mass;
        mass += segment.mass;
    }
    return mass > 0.0f ? sum / mass : fallback;
}

}  // namespace engine
