#pragma once

#include <vector>

#include "contentgen/IdlePose.h"

namespace contentgen {

// The enemies' moves, in the character's space (facing +Z, the left side at -X). Times in seconds.
struct EnemyMoves {
    static constexpr float kGuardLength = 2.0f;
    static constexpr float kStepInLength = 0.8f;
    static constexpr float kPunchLength = 0.8f;
    // The punch is fully out from here to kPunchHoldEnd.
    static constexpr float kPunchOut = 0.25f;
    static constexpr float kPunchHoldEnd = 0.4f;
    static constexpr float kKickLength = 1.0f;
    static constexpr float kShieldRaiseLength = 0.6f;

    // Fists up at the chin, chin tucked, breathing (0 out, 1 in).
    static SkeletonPose Guard(float breath);
    // One shuffle step of each foot in place (the level moves the body forward).
    static SkeletonPose StepIn(float time);
    // A straight right from the guard, the trunk turning into it.
    static SkeletonPose Punch(float time);
    // A front kick of the right leg, leaning back over the planted left foot.
    static SkeletonPose Kick(float time);
    // The left forearm, which carries the shield, comes up in front of the face and stays.
    static SkeletonPose ShieldRaise(float time);

    // The centre of the right fist for a pose.
    static engine::Vector3 RightFist(const SkeletonPose& pose);
    // The right fist's path over the punch, sampled every `step` seconds, ends included.
    static std::vector<engine::Vector3> PunchFistPath(float step);
};

}  // namespace contentgen
