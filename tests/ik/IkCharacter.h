#pragma once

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
// "Character/Model" the animator over a skeleton with clavicles between chest and upper arms, no upper chest
// and toes below the feet, and "Character/Targets/<name>" one target per effector, each placed on its bone.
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

}  // namespace engine::test
