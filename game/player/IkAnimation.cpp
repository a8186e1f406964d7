/*
 * Feeds stored goals and weights to a humanoid's animator during its IK pass. Update registers
 * this component with the target each frame, the target calls OnAnimatorIK when the animator runs
 * its pass, and the settings are pushed out from there. Positions are turned from offsets into
 * world places at that moment, so a move of this object shows in the next pass. Hand and foot
 * rotations go out as stored, in contrast to the body's, which is combined with this object's
 * rotation.
 */
#include "player/IkAnimation.h"

using engine::Animator;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;

void IkAnimation::DescribeType(TypeBuilder<IkAnimation>& t) {
    t.Field("target", &IkAnimation::target)
        .Field("ikHeadWeight", &IkAnimation::ikHeadWeight)
        .Field("ikHeadLocalPosition", &IkAnimation::ikHeadLocalPosition)
        .Field("bodyIkEnabled", &IkAnimation::bodyIkEnabled)
        .Field("ikBodyLocalPosition", &IkAnimation::ikBodyLocalPosition)
        .Field("ikBodyLocalRotation", &IkAnimation::ikBodyLocalRotation)
        .Field("ikLeftHandWeight", &IkAnimation::ikLeftHandWeight)
        .Field("ikLeftHandLocalPosition", &IkAnimation::ikLeftHandLocalPosition)
        .Field("ikLeftHandGoalRotation", &IkAnimation::ikLeftHandGoalRotation)
        .Field("ikLeftHandHintLocalPosition", &IkAnimation::ikLeftHandHintLocalPosition)
        .Field("ikRightHandWeight", &IkAnimation::ikRightHandWeight)
        .Field("ikRightHandGoalLocalPosition", &IkAnimation::ikRightHandGoalLocalPosition)
        .Field("ikRightHandGoalRotation", &IkAnimation::ikRightHandGoalRotation)
        .Field("ikRightHandHintLocalPosition", &IkAnimation::ikRightHandHintLocalPosition)
        .Field("ikLeftFootGoalLocalPosition", &IkAnimation::ikLeftFootGoalLocalPosition)
        .Field("ikLeftFootGoalRotation", &IkAnimation::ikLeftFootGoalRotation)
        .Field("ikLeftFootHintLocalPosition", &IkAnimation::ikLeftFootHintLocalPosition)
        .Field("ikRightFootGoalLocalPosition", &IkAnimation::ikRightFootGoalLocalPosition)
        .Field("ikRightFootGoalRot", &IkAnimation::ikRightFootGoalRot)
        .Field("ikRightFootHintLocalPosition", &IkAnimation::ikRightFootHintLocalPosition)
        .Field("debug", &IkAnimation::debug)
        .Field("ikIndex", &IkAnimation::ikIndex);
}

Quaternion IkAnimation::ikBodyRotation() const {
    return ikBodyLocalRotation * transform()->rotation();
}

void IkAnimation::SetIkBodyRotation(Quaternion value) {
    // Divides this object's rotation out on the right, because ikBodyRotation multiplies it back
    // in on the right: (value * inverse) * rotation gives value again. Swapping the factors in
    // only one of the two would break the round trip.
    ikBodyLocalRotation = value * Quaternion::Inverse(transform()->rotation());
}

void IkAnimation::OnEnable() {
    // Without a target there is no skeleton to look at: every bone is none.
    Animator* animator = target ? target->animator() : nullptr;
    // Each enable starts from an empty map and enters a key for every human bone, so a lookup
    // finds its key even where the bone is null.
    bones.clear();
    for (int i = 0; i < engine::kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        bones[bone] = animator ? animator->GetBoneTransform(bone) : nullptr;
    }
}

void IkAnimation::Update() {
    // Registering again each frame means that when two components share a target, the one updated
    // last gets the IK pass.
    if (target)
        target->ManualUpdate(this);
}

void IkAnimation::OnAnimatorIK(int) {
    Animator* animator = target ? target->animator() : nullptr;
    if (!animator)
        return;
    // The look-at weight is sent even at 0, so that lowering it lets go of a head turned by an
    // earlier pass.
    animator->SetLookAtWeight(ikHeadWeight);
    if (ikHeadWeight > 0.0f)
        animator->SetLookAtPosition(ikHeadPosition());
    // The body has a switch instead of a weight: while it is off, nothing is sent and the
    // animation keeps the placement.
    if (bodyIkEnabled) {
        animator->SetBodyPosition(ikBodyPosition());
        animator->SetBodyRotation(ikBodyRotation());
    }
    ApplyHand(*animator, AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, ikLeftHandWeight,
              ikLeftHandGoalPosition(), ikLeftHandGoalRotation, ikLeftHandHintPosition());
    ApplyHand(*animator, AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, ikRightHandWeight,
              ikRightHandGoalPosition(), ikRightHandGoalRotation, ikRightHandHintPosition());
    ApplyFoot(*animator, AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, ikLeftFootGoalPosition(),
              ikLeftFootGoalRotation, ikLeftFootHintPosition());
    ApplyFoot(*animator, AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, ikRightFootGoalPosition(),
              ikRightFootGoalRot, ikRightFootHintPosition());
}

// The weights go out on every pass, also at 0; the places only when the hand is driven at all.
void IkAnimation::ApplyHand(Animator& animator, AvatarIKGoal goal, AvatarIKHint hint, float weight,
                            Vector3 goalPosition, Quaternion goalRotation, Vector3 hintPosition) {
    animator.SetIKHintPositionWeight(hint, weight);
    animator.SetIKPositionWeight(goal, weight);
    animator.SetIKRotationWeight(goal, weight);
    if (weight > 0.0f) {
        animator.SetIKHintPosition(hint, hintPosition);
        animator.SetIKPosition(goal, goalPosition);
        animator.SetIKRotation(goal, goalRotation);
    }
}

// Feet are always pinned at full weight.
void IkAnimation::ApplyFoot(Animator& animator, AvatarIKGoal goal, AvatarIKHint hint, Vector3 goalPosition,
                            Quaternion goalRotation, Vector3 hintPosition) {
    animator.SetIKHintPositionWeight(hint, 1.0f);
    animator.SetIKHintPosition(hint, hintPosition);
    animator.SetIKPositionWeight(goal, 1.0f);
    animator.SetIKRotationWeight(goal, 1.0f);
    animator.SetIKPosition(goal, goalPosition);
    animator.SetIKRotation(goal, goalRotation);
}

std::vector<Vector3> IkAnimation::SelectionMarkers() const {
    // ikIndex is a plain settable field, so it is checked before use: with six pages, 0 to 5 pass,
    // while -1 or 6 gives an empty list.
    if (ikIndex < 0 || ikIndex >= static_cast<int>(ikTypes.size()))
        return {};
    const std::string& page = ikTypes[static_cast<size_t>(ikIndex)];
    if (page == "Head")
        return {ikHeadPosition()};
    if (page == "Body")
        return {ikBodyPosition()};
    if (page == "Hand(L)")
        return {ikLeftHandGoalPosition(), ikLeftHandHintPosition()};
    if (page == "Hand(R)")
        return {ikRightHandGoalPosition(), ikRightHandHintPosition()};
    return {};
}
