/*
 * Builds a posable humanoid and a short motion clip in code, so animation tests need no asset
 * files. MakeHumanoid creates the joint hierarchy in the caller's scene, maps bones to it by path
 * and returns the root with its animator, which can then play the clip from MakeWaveClip. The
 * AnimationTest fixture owns the scene and the frame loop, and each Frame call runs that loop
 * once. Snapshot flattens the pose that results into floats, so that two poses can be compared
 * exactly.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Time.h"

// A small humanoid of about 1.8 m standing at the origin, facing +Z, arms out along X.
struct TestHumanoid {
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;

    // Dereferences animator without a check, so call it only on a value that MakeHumanoid has
    // filled in.
    engine::Transform* Bone(engine::HumanBodyBones bone) const { return animator->GetBoneTransform(bone); }
};

// The offset is set after parenting, so it is measured from the parent joint and not from the
// world origin. Returning the new transform lets the caller hang the next joint of a limb on it.
inline engine::Transform* AddChild(engine::Transform* parent, const std::string& name,
                                   engine::Vector3 position, engine::Scene& scene) {
    engine::GameObject* object = engine::GameObject::Create(name, &scene);
    object->transform()->SetParent(parent, false);
    object->transform()->SetLocalPosition(position);
    return object->transform();
}

inline TestHumanoid MakeHumanoid(engine::Scene& scene, const std::string& name = "Humanoid") {
    using B = engine::HumanBodyBones;
    TestHumanoid h;
    h.root = engine::GameObject::Create(name, &scene);
    engine::Transform* r = h.root->transform();
    // Offsets add up along the spine: the neck joint is at 1.0 + 0.1 + 0.2 + 0.25 = 1.55 m and the
    // head joint 0.1 m above it, at 1.65 m.
    auto* hips = AddChild(r, "Hips", {0, 1.0f, 0}, scene);
    auto* spine = AddChild(hips, "Spine", {0, 0.1f, 0}, scene);
    auto* chest = AddChild(spine, "Chest", {0, 0.2f, 0}, scene);
    auto* neck = AddChild(chest, "Neck", {0, 0.25f, 0}, scene);
    AddChild(neck, "Head", {0, 0.1f, 0}, scene);
    // side is the sign of X, so left is negative. A hand ends at x = side * (0.05 + 0.1 + 0.3 +
    // 0.25) = side * 0.7 and y = 1.5; the arm below the shoulder joint can reach 0.3 + 0.25 = 0.55
    // m.
    for (float side : {-1.0f, 1.0f}) {
        std::string s = side < 0 ? "Left" : "Right";
        auto* shoulder = AddChild(chest, s + "Shoulder", {side * 0.05f, 0.2f, 0}, scene);
        auto* upperArm = AddChild(shoulder, s + "UpperArm", {side * 0.1f, 0, 0}, scene);
        auto* lowerArm = AddChild(upperArm, s + "LowerArm", {side * 0.3f, 0, 0}, scene);
        AddChild(lowerArm, s + "Hand", {side * 0.25f, 0, 0}, scene);
        auto* upperLeg = AddChild(hips, s + "UpperLeg", {side * 0.1f, -0.05f, 0}, scene);
        auto* lowerLeg = AddChild(upperLeg, s + "LowerLeg", {0, -0.45f, 0}, scene);
        // The foot joint comes out at 1.0 - 0.05 - 0.45 - 0.42 = 0.08 m above the ground. Tests
        // that pin the feet use this height, so change both together.
        auto* foot = AddChild(lowerLeg, s + "Foot", {0, -0.42f, 0}, scene);
        AddChild(foot, s + "Toes", {0, -0.05f, 0.15f}, scene);
    }
    // Paths start below the root and leave out its name, so humanoids with different names map the
    // same way. Each part must match the name given to AddChild above.
    std::vector<std::pair<B, std::string>> paths = {{B::Hips, "Hips"},
                                                    {B::Spine, "Hips/Spine"},
                                                    {B::Chest, "Hips/Spine/Chest"},
                                                    {B::Neck, "Hips/Spine/Chest/Neck"},
                                                    {B::Head, "Hips/Spine/Chest/Neck/Head"}};
    // With s = "Left" the hand's path becomes
    // Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand, the same chain that the
    // loop above built.
    for (std::string s : {"Left", "Right"}) {
        bool left = s == "Left";
        std::string arm = "Hips/Spine/Chest/" + s + "Shoulder";
        std::string leg = "Hips/" + s + "UpperLeg";
        paths.push_back({left ? B::LeftShoulder : B::RightShoulder, arm});
        paths.push_back({left ? B::LeftUpperArm : B::RightUpperArm, arm + "/" + s + "UpperArm"});
        paths.push_back(
            {left ? B::LeftLowerArm : B::RightLowerArm, arm + "/" + s + "UpperArm/" + s + "LowerArm"});
        paths.push_back(
            {left ? B::LeftHand : B::RightHand, arm + "/" + s + "UpperArm/" + s + "LowerArm/" + s + "Hand"});
        paths.push_back({left ? B::LeftUpperLeg : B::RightUpperLeg, leg});
        paths.push_back({left ? B::LeftLowerLeg : B::RightLowerLeg, leg + "/" + s + "LowerLeg"});
        paths.push_back({left ? B::LeftFoot : B::RightFoot, leg + "/" + s + "LowerLeg/" + s + "Foot"});
        paths.push_back(
            {left ? B::LeftToes : B::RightToes, leg + "/" + s + "LowerLeg/" + s + "Foot/" + s + "Toes"});
    }
    // The bone map must be in place before the animator wakes and takes its rest pose.
    h.root->SetActive(false);
    h.animator = h.root->AddComponent<engine::Animator>();
    h.animator->bones = engine::MapHumanBones(*r, paths);
    h.root->SetActive(true);
    return h;
}

// Local rotations and positions of every mapped bone: two equal snapshots are the same pose
// to the bit.
struct PoseSnapshot {
    // Seven floats for each mapped bone, in enum order: rotation x, y, z, w, then position x, y,
    // z. Comparison is exact and includes the length, and a NaN makes a snapshot unequal even to
    // itself.
    std::vector<float> values;
    bool operator==(const PoseSnapshot&) const = default;
};

inline PoseSnapshot Snapshot(engine::Animator& animator) {
    PoseSnapshot snapshot;
    for (int i = 0; i < engine::kHumanBoneCount; ++i) {
        engine::Transform* t = animator.GetBoneTransform(static_cast<engine::HumanBodyBones>(i));
        // An unmapped bone adds nothing, not even zeros, so an index into values means the same
        // bone only for animators with the same bones mapped. The 21 bones of MakeHumanoid give
        // 147 floats.
        if (!t)
            continue;
        engine::Quaternion q = t->localRotation();
        engine::Vector3 p = t->localPosition();
        snapshot.values.insert(snapshot.values.end(), {q.x, q.y, q.z, q.w, p.x, p.y, p.z});
    }
    return snapshot;
}

// Waves the left arm up and down and sways the hips; loops over 2 s.
inline std::shared_ptr<engine::AnimationClip> MakeWaveClip(bool loop = true) {
    using B = engine::HumanBodyBones;
    auto clip = std::make_shared<engine::AnimationClip>();
    // The arm's last key repeats its first, so this track has no jump where the clip wraps from 2
    // s to 0.
    clip->SetBoneKeys(B::LeftUpperArm, {{0.0f, engine::Quaternion::Euler(0, 0, 0)},
                                        {1.0f, engine::Quaternion::Euler(0, 0, -60)},
                                        {2.0f, engine::Quaternion::Euler(0, 0, 0)}});
    clip->SetBoneKeys(B::Spine, {{0.0f, engine::Quaternion::Euler(0, -20, 0)},
                                 {2.0f, engine::Quaternion::Euler(0, 20, 0)}});
    // The height of 1.0 is the hips' offset in MakeHumanoid, so the track starts and ends at
    // standing height and dips by 0.1 m halfway.
    clip->SetRootPositionKeys({{0.0f, {0, 1.0f, 0}}, {1.0f, {0, 0.9f, 0.1f}}, {2.0f, {0, 1.0f, 0}}});
    clip->SetLooping(loop);
    clip->SetPath("Anims/Wave");
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is reached through static calls and so outlives a single test; the reset keeps
        // frames run by one test from showing in the next.
        engine::Time::Reset();
        engine::RegisterAnimationTypes();
        engine::Scene::SetActive(&scene);
        engine::RegisterAnimation(loop);
    }
    // The active scene is a member of this fixture, so it must be deactivated before the fixture
    // is destroyed.
    void TearDown() override { engine::Scene::SetActive(nullptr); }

    void Frame(float seconds = 1.0f / 60.0f) { loop.RunFrame(seconds); }

    engine::Scene scene{"animation test"};
    // Built from scene, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    engine::FrameLoop loop{scene};
};
