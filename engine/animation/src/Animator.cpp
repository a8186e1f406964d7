/*
 * Poses a skeleton each frame from a driven pose, a playing clip or the rest pose, then bends it
 * toward look-at and limb goals. StepAnimation runs the frame: it advances the clock, writes the
 * pose, lets listeners set goals, solves look-at before the limbs and clears the goals again.
 * Binding is lazy: the first call that needs the skeleton takes the transforms' placement at that
 * moment as the rest pose. OnEnable and OnDisable keep the live list that decides who gets
 * stepped.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "AnimatorRegistry.h"
#include "engine/animation/TwoBoneIk.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// std::clamp would let NaN through, so a non-finite weight becomes 0 and switches its goal off;
// 1.7 becomes 1.
float Weight(float weight) {
    return std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Animator::DescribeType(TypeBuilder<Animator>& t) {
    t.Field("bones", &Animator::bones)
        .Field("clip", &Animator::clip)
        .Field("speed", &Animator::speed)
        .Within(-kMaxContentSpeed, kMaxContentSpeed)
        .Field("playOnEnable", &Animator::playOnEnable)
        .Field("cullingMode", &Animator::cullingMode);
}

void Animator::OnEnable() {
    detail::LiveAnimators().Add(this);
    // Re-enabling restarts the clip from 0. With playOnEnable off, the playback state survives
    // being disabled and goes on from the same time.
    if (playOnEnable && clip)
        Play(clip, 0.0f);
}

void Animator::OnDisable() {
    detail::LiveAnimators().Remove(this);
}

void Animator::EnsureBound() {
    if (!avatar_.isBound())
        Rebind();
}

void Animator::Rebind() {
    avatar_.Bind(bones);
    // Stores the animator's forward in the head's own space, so the head's rotation times this
    // vector gives the facing whichever way the bone's axes point.
    if (avatar_.bone(HumanBodyBones::Head))
        headForward_ =
            Quaternion::Inverse(avatar_.restWorldRotation(HumanBodyBones::Head)) * transform()->forward();
}

const Avatar& Animator::avatar() {
    EnsureBound();
    return avatar_;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    return avatar().bone(bone);
}

bool Animator::isHuman() {
    return avatar().isHuman();
}

bool Animator::visible() const {
    return !visibilityTest || visibilityTest(*this);
}

void Animator::Play(std::shared_ptr<AnimationClip> clipToPlay, float time) {
    playingClip_ = std::move(clipToPlay);
    playing_ = playingClip_ != nullptr;
    time_ = time;
}

void Animator::SetDrivenPose(const HumanPose& pose) {
    drivenPose_ = pose;
    // Must come before the pose is applied, or the first binding would take the driven pose as the
    // rest pose.
    EnsureBound();
    avatar_.ApplyPose(pose);
}

void Animator::StepAnimation(float deltaTime) {
    bool animate = cullingMode == AnimatorCullingMode::AlwaysAnimate || visible();
    // CullCompletely freezes the clock as well. CullUpdateTransforms goes on to advance it, so a
    // clip coming back into view is where it would have been.
    if (!animate && cullingMode == AnimatorCullingMode::CullCompletely)
        return;
    // The clock stands still while a pose is driven. A non-finite step is dropped because it would
    // stay in time_ for good.
    if (playing_ && !drivenPose_ && std::isfinite(deltaTime) && std::isfinite(speed))
        time_ += deltaTime * speed;
    if (!animate)
        return;
    EnsureBound();
    ApplyCurrentPose();
    RunIkPass();
}

void Animator::ApplyCurrentPose() {
    if (drivenPose_)
        avatar_.ApplyPose(*drivenPose_);
    else if (playing_ && playingClip_)
        avatar_.ApplyPose(playingClip_->Sample(time_));
    else
        avatar_.RestorePose();
}

void Animator::RunIkPass() {
    for (auto& component : gameObject()->components())
        if (auto* listener = dynamic_cast<AnimatorIkListener*>(component.get());
            listener && component->enabled())
            listener->OnAnimatorIK(0);
    // Turning the trunk can carry the shoulders along, so look-at goes first and the hands are
    // solved from where the arms end up.
    SolveLookAt();
    SolveLimb(AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, HumanBodyBones::LeftUpperArm,
              HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand);
    SolveLimb(AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, HumanBodyBones::RightUpperArm,
              HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand);
    SolveLimb(AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, HumanBodyBones::LeftUpperLeg,
              HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot);
    SolveLimb(AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, HumanBodyBones::RightUpperLeg,
              HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot);
    // Goals live for one pass, so a goal nobody sets again lets the limb go back to its clip.
    goals_ = {};
    hints_ = {};
    lookAt_ = {};
}

void Animator::SolveLookAt() {
    Transform* head = avatar_.bone(HumanBodyBones::Head);
    if (!head || lookAt_.weight <= 0.0f || !Finite(lookAt_.position))
        return;
    float maxAngle = 180.0f * (1.0f - lookAt_.clampWeight);
    auto turn = [&](Transform* bone, float weight) {
        if (!bone || weight <= 0.0f)
            return;
        // Measured afresh on each call, so the head turns only by what the trunk's turn has left
        // over.
        Vector3 forward = head->rotation() * headForward_;
        Vector3 toTarget = lookAt_.position - head->position();
        Quaternion delta = Quaternion::FromToRotation(forward, toTarget);
        float angle = Vector3::Angle(forward, toTarget);
        // With a limit of 90 degrees and a target 120 degrees away, the turn is cut to 90 / 120 =
        // 0.75 of itself.
        if (angle > maxAngle && angle > 0.0f)
            delta = Quaternion::Slerp(Quaternion::identity(), delta, maxAngle / angle);
        bone->SetRotation(Quaternion::Slerp(Quaternion::identity(), delta, weight) * bone->rotation());
    };
    Transform* trunk = avatar_.bone(HumanBodyBones::UpperChest);
    if (!trunk)
        trunk = avatar_.bone(HumanBodyBones::Chest);
    if (!trunk)
        trunk = avatar_.bone(HumanBodyBones::Spine);
    turn(trunk, lookAt_.weight * lookAt_.bodyWeight);
    turn(head, lookAt_.weight * lookAt_.headWeight);
}

void Animator::SolveLimb(AvatarIKGoal goalId, AvatarIKHint hintId, HumanBodyBones upperId,
                         HumanBodyBones lowerId, HumanBodyBones endId) {
    const Goal& goal = goal_(goalId);
    Transform* upper = avatar_.bone(upperId);
    Transform* lower = avatar_.bone(lowerId);
    Transform* end = avatar_.bone(endId);
    if (!upper || !lower || !end)
        return;
    if (goal.positionWeight > 0.0f && Finite(goal.position)) {
        const Hint& hint = hint_(hintId);
        TwoBoneIkJob job{upper->position(), lower->position(), end->position(), {},
                         hint.position,     hint.weight};
        // A partial weight moves the target, not the joint rotations: at 0.25, a hand 0.4 from its
        // goal aims 0.1 along the way.
        job.target = Vector3::Lerp(job.end, goal.position, goal.positionWeight);
        TwoBoneIkResult result = SolveTwoBoneIk(job);
        upper->SetRotation(result.rootDelta * upper->rotation());
        // Reads the lower bone's rotation after the upper one has turned, as midDelta is meant to
        // follow rootDelta.
        lower->SetRotation(result.midDelta * lower->rotation());
    }
    // Comes after the position solve, which turns the end bone along with its parents.
    if (goal.rotationWeight > 0.0f)
        end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation.normalized(), goal.rotationWeight));
}

Vector3 Animator::bodyPosition() {
    EnsureBound();
    return avatar_.CenterOfMass(transform()->position());
}

void Animator::SetBodyPosition(Vector3 position) {
    EnsureBound();
    Transform* hips = avatar_.bone(HumanBodyBones::Hips);
    if (!hips || !Finite(position))
        return;
    // Shifts the hips by the centre of mass's error: centre at height 1.0, wanted 1.2, hips go up
    // 0.2.
    hips->SetPosition(hips->position() + (position - bodyPosition()));
}

Quaternion Animator::bodyRotation() {
    Transform* hips = avatar().bone(HumanBodyBones::Hips);
    return hips ? hips->rotation() : transform()->rotation();
}

void Animator::SetBodyRotation(Quaternion rotation) {
    EnsureBound();
    Transform* hips = avatar_.bone(HumanBodyBones::Hips);
    if (!hips)
        return;
    // Taken before the turn: rotating the hips about their own joint swings the centre of mass
    // away, and the last step moves it back.
    Vector3 centre = bodyPosition();
    hips->SetRotation(rotation.normalized());
    hips->SetPosition(hips->position() + (centre - bodyPosition()));
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    // Has no effect until the position weight is above 0 in the same pass; SolveLimb skips a
    // non-finite position.
    goal_(goal).position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    goal_(goal).rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goal_(goal).positionWeight = Weight(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goal_(goal).rotationWeight = Weight(weight);
}
void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
    hint_(hint).position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    hint_(hint).weight = Weight(weight);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float, float clampWeight) {
    // Leaves the look-at position alone, so weight and position can be set in either order.
    lookAt_.weight = Weight(weight);
    lookAt_.bodyWeight = Weight(bodyWeight);
    lookAt_.headWeight = Weight(headWeight);
    lookAt_.clampWeight = Weight(clampWeight);
}

}  // namespace engine
