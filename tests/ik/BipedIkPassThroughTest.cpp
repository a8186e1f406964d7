/*
 * Checks where the solver must leave joints untouched to the last bit: with all weights at zero,
 * when disabled, and in the trunk and limbs that nothing drives. It also checks that solving in
 * place equals solving into a separate buffer and that a repeated solve gives the same bits. Poses
 * are compared joint by joint as raw memory, so even a harmless-looking extra normalization could
 * fail.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

// Bit for bit, not within a tolerance: an idle solver must not make the animation shimmer.
void ExpectIdentical(const Pose& expected, const Pose& actual) {
    for (int i = 0; i < kBipedJointCount; ++i) {
        SCOPED_TRACE(std::string(BipedJointName(static_cast<BipedJoint>(i))));
        // memcmp also tells 0.0 from -0.0, which == does not. Padding bytes would be compared too,
        // so JointPose must have none.
        EXPECT_EQ(0, std::memcmp(&expected[i], &actual[i], sizeof(JointPose)));
    }
}

// A pose far from the origin, turned and crouched, so that nothing passes by accident of round numbers.
Pose MakeOddPose() {
    Pose pose = MakeTestHumanoid();
    Quaternion turn = Quaternion::Euler(10.0f, 137.0f, -5.0f);
    for (JointPose& joint : pose) {
        // Positions are turned about the origin and then shifted, and rotations get the same turn
        // from the left, so the body keeps its shape.
        joint.position = turn * joint.position + Vector3(12.345f, -0.6789f, 98.76f);
        joint.rotation = (turn * joint.rotation).normalized();
    }
    return pose;
}

TEST(BipedIkPassThrough, EveryWeightZeroGivesTheAnimatedPoseExactly) {
    for (const Pose& animated : {MakeTestHumanoid(), MakeOddPose(), MakeStraightLimbs()}) {
        // Full pull, so that a target that counted in spite of its zero weight would drag the body
        // as well.
        BipedIkSolver solver = MakeSolver(1.0f);
        // Targets far away must not matter while their weights are 0.
        for (IkEffector& effector : solver.effectors) {
            effector.position = {5.0f, -3.0f, 7.0f};
            effector.rotation = Quaternion::Euler(30.0f, 60.0f, 90.0f);
        }
        ExpectIdentical(animated, Solve(solver, animated));
    }
}

TEST(BipedIkPassThrough, DisabledSolverGivesTheAnimatedPoseExactly) {
    Pose animated = MakeOddPose();
    BipedIkSolver solver = MakeSolver(1.0f);
    for (IkEffector& effector : solver.effectors) {
        // All three weights are 1, so the `enabled` flag is the one thing that keeps the solver
        // idle.
        effector = {{5.0f, -3.0f, 7.0f}, Quaternion::Euler(30.0f, 60.0f, 90.0f), 1.0f, 1.0f, 1.0f};
    }
    solver.enabled = false;
    ExpectIdentical(animated, Solve(solver, animated));
}

TEST(BipedIkPassThrough, LimbsNothingDrivesStayExactWhileAnotherReaches) {
    Pose animated = MakeTestHumanoid();
    // With pull 0 the reaching arm cannot move the trunk, so the limbs that hang from it have no
    // reason to change.
    BipedIkSolver solver = MakeSolver(0.0f);
    Drive(solver, BipedLimb::LeftArm, {-0.4f, 1.2f, 0.3f}, 1.0f);
    Pose solved = Solve(solver, animated);
    for (BipedJoint joint : kTrunkJoints)
        EXPECT_EQ(0, std::memcmp(&At(animated, joint), &At(solved, joint), sizeof(JointPose)));
    for (BipedLimb limb : {BipedLimb::RightArm, BipedLimb::LeftLeg, BipedLimb::RightLeg}) {
        BipedLimbJoints joints = LimbJoints(limb);
        for (BipedJoint joint : {joints.root, joints.mid, joints.end})
            EXPECT_EQ(0, std::memcmp(&At(animated, joint), &At(solved, joint), sizeof(JointPose)));
    }
}

TEST(BipedIkPassThrough, SolvingInPlaceMatchesSolvingIntoAnotherBuffer) {
    Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    Drive(solver, BipedLimb::RightArm, {1.2f, 1.3f, 0.4f}, 1.0f);
    Drive(solver, BipedLimb::LeftLeg, {-0.2f, 0.3f, 0.3f}, 1.0f);
    Pose expected = Solve(solver, animated);
    Pose buffer = animated;
    // Input and output are the same buffer here, so the job must not read a joint's animated value
    // after it has overwritten it.
    BipedIkJob{&solver, buffer, buffer}.Run();
    ExpectIdentical(expected, buffer);
}

TEST(BipedIkPassThrough, RepeatedSolvesAreBitIdentical) {
    Pose animated = MakeOddPose();
    BipedIkSolver solver = MakeSolver(1.0f);
    // The odd pose stands far from the origin; targets given from its pelvis stay near the body.
    Vector3 pelvis = At(animated, BipedJoint::Pelvis).position;
    Drive(solver, BipedLimb::LeftArm, pelvis + Vector3(-1.5f, 0.6f, 0.8f), 1.0f);
    Drive(solver, BipedLimb::RightArm, pelvis + Vector3(1.4f, 0.2f, -0.5f), 0.7f);
    Drive(solver, BipedLimb::RightLeg, pelvis + Vector3(0.1f, -0.9f, 0.2f), 1.0f);
    solver.effector(BipedEffector::Body) = {pelvis + Vector3(0.0f, -0.2f, 0.1f), Quaternion::Euler(0, 20, 0),
                                            0.5f, 0.5f, 0.0f};
    // Both calls take the same solver, so anything one solve left behind for the other would show
    // as a difference.
    ExpectIdentical(Solve(solver, animated), Solve(solver, animated));
}

}  // namespace
}  // namespace engine::test
