#pragma once

#include <array>

#include "engine/ik/BipedIkJob.h"

namespace engine::test {

using Pose = std::array<JointPose, kBipedJointCount>;

// A humanoid about 1.7 m tall in metres, facing +Z with +Y up (left-handed, so its left is -X), in a T-pose
// with elbows bent slightly back and knees slightly forward, as an animator would leave it. It has every
// joint, the optional upper chest and clavicles too. Bones carry
// turns with some twist, so tests see whether the twist survives a solve.
Pose MakeTestHumanoid();

// The animated pose with every limb pulled straight (each middle joint on the line from root to end).
Pose MakeStraightLimbs();

JointPose& At(Pose& pose, BipedJoint joint);
const JointPose& At(const Pose& pose, BipedJoint joint);

// Upper plus lower bone length of a limb.
float LimbLength(const Pose& pose, BipedLimb limb);

// A solver with every weight 0 and the given pull on every chain.
BipedIkSolver MakeSolver(float pull = 1.0f);

// Runs one solve and returns the solved pose.
Pose Solve(const BipedIkSolver& solver, const Pose& animated);

// Sets an end effector (hand or foot) to a target at the given position weight; hands also get the same
// maintain-relative-position weight, as the game sets them.
void Drive(BipedIkSolver& solver, BipedLimb limb, Vector3 target, float weight);

inline constexpr BipedLimb kAllLimbs[] = {BipedLimb::LeftArm, BipedLimb::RightArm, BipedLimb::LeftLeg,
                                          BipedLimb::RightLeg};
inline constexpr BipedJoint kTrunkJoints[] = {
    BipedJoint::Pelvis, BipedJoint::Spine, BipedJoint::Chest,        BipedJoint::UpperChest,
    BipedJoint::Neck,   BipedJoint::Head,  BipedJoint::LeftClavicle, BipedJoint::RightClavicle};

}  // namespace engine::test
