#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorIk.h"
#include "engine/animation/Avatar.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

// Poses a humanoid skeleton once per frame: a clip it plays by itself, or the pose a timeline
// hands it, then its built-in IK pass (listeners' OnAnimatorIK, body placement, look-at,
// two-bone hand and foot goals). Each frame starts again from the rest pose, so neither the
// IK nor the path playback took leaves anything behind.
class Animator : public Component {
public:
    // Serialized: the bone map, the clip played by itself, and playback settings.
    std::vector<HumanBone> bones;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    bool playOnEnable = true;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::CullUpdateTransforms;

    static void DescribeType(TypeBuilder<Animator>& t);

    // Whether the animator is on screen; culling modes other than AlwaysAnimate skip work for
    // animators that are not. The game installs its test (the main camera's view of the
    // animator's renderers); without one everything is visible.
    static inline std::function<bool(const Animator&)> visibilityTest;

    Transform* GetBoneTransform(HumanBodyBones bone);
    bool isHuman();
    const Avatar& avatar();
    // Takes the skeleton's current pose as its rest pose (again); done on first use.
    void Rebind();

    // Own playback. Time is in the clip's seconds before wrapping.
    void Play(std::shared_ptr<AnimationClip> clipToPlay, float time = 0.0f);
    void Play() { Play(clip, 0.0f); }
    void StopPlayback() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    void SetTime(float time) { time_ = time; }

    // A pose from outside (the timeline) replaces own playback until released; it is applied
    // at once and again, with the IK pass, at every update.
    void SetDrivenPose(const HumanPose& pose);
    void ReleaseDrivenPose() { drivenPose_.reset(); }
    bool isDriven() const { return drivenPose_.has_value(); }

    // One frame: advance own playback by deltaTime × speed, pose, then the IK pass.
    void StepAnimation(float deltaTime);

    // Centre of mass of the skeleton's segments, and the hips' world rotation. Setting them
    // (meant for OnAnimatorIK) moves the hips at once: rotation about the centre of mass,
    // position by translation.
    Vector3 bodyPosition();
    void SetBodyPosition(Vector3 position);
    Quaternion bodyRotation();
    void SetBodyRotation(Quaternion rotation);

    // IK settings of the current pass; reset to weight 0 at the start of every pass.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goal_(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goal_(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goal_(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goal_(goal).rotationWeight; }
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hint_(hint).position; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return hint_(hint).weight; }
    // clampWeight 0 lets the head turn any way, 1 not at all, 0.5 up to 90 degrees.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Hint {
        Vector3 position;
        float weight = 0.0f;
    };
    struct LookAt {
        Vector3 position;
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
        float clampWeight = 0.5f;
    };

    Goal& goal_(AvatarIKGoal goal) { return goals_[static_cast<size_t>(goal)]; }
    const Goal& goal_(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }
    Hint& hint_(AvatarIKHint hint) { return hints_[static_cast<size_t>(hint)]; }
    const Hint& hint_(AvatarIKHint hint) const { return hints_[static_cast<size_t>(hint)]; }

    bool visible() const;
    void EnsureBound();
    void ApplyCurrentPose();
    void RunIkPass();
    void SolveLookAt();
    void SolveLimb(AvatarIKGoal goal, AvatarIKHint hint, HumanBodyBones upper, HumanBodyBones lower,
                   HumanBodyBones end);

    Avatar avatar_;
    std::optional<HumanPose> drivenPose_;
    std::shared_ptr<AnimationClip> playingClip_;
    bool playing_ = false;
    float time_ = 0.0f;
    std::array<Goal, 4> goals_;
    std::array<Hint, 4> hints_;
    LookAt lookAt_;
    // The head's forward in its own space, from the rest pose and the animator's facing.
    Vector3 headForward_ = Vector3::forward();
};

}  // namespace engine
