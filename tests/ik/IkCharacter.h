#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHumanoid.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/ik/IkSystem.h"

namespace engine::test {

// The test humanoid built from game objects the way a character prefab is: "Character" carries the solver,
// "Character/Model" the animator over a skeleton with clavicles between chest and upper arms and toes below
// the feet, and "Character/Targets/<name>" one target per effector, each placed on its bone.
struct IkCharacter {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    FullBodyBipedIk* ik = nullptr;

    Transform* Bone(HumanBodyBones bone) const { return animator->GetBoneTransform(bone); }
    Transform* Target(const std::string& name) const;
};

IkCharacter MakeIkCharacter(Scene& scene);

// The bone each effector's target is placed on.
HumanBodyBones TargetBone(BipedEffector effector);

// Local placement of every transform under the model, in hierarchy order: two equal snapshots are the
// same pose to the bit.
std::vector<float> LocalPose(const IkCharacter& character);

// A running scene with animation and IK in its frame loop.
class IkSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    Scene scene{"ik test"};
    FrameLoop loop{scene};
};

}  // namespace engine::test
