#include <gtest/gtest.h>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

// A joint's rotation must carry its animated bone onto its solved bone, or a skinned mesh tears at the joint.
void ExpectRotationFollowsBone(const Pose& animated, const Pose& solved, BipedJoint joint, BipedJoint child) {
    Vector3 animatedBone = At(animated, child).position - At(animated, joint).position;
    Vector3 solvedBone = At(solved, child).position - At(solved, joint).position;
    Vector3 local = Quaternion::Inverse(At(animated, joint).rotation) * animatedBone;
    Vector3 carried = At(solved, joint).rotation * local;
    EXPECT_LT(Vector3::Distance(carried, solvedBone), 1e-4f) << BipedJointName(joint);
}

// How far a bone turned about its own axis, measured against a reference direction across the bone.
float TwistAngle(const Pose& animated, const Pose& solved, BipedJoint joint, BipedJoint child) {
    Vector3 animatedBone = (At(animated, child).position - At(animated, joint).position).normalized();
    Vector3 solvedBone = (At(solved, child).position - At(solved, joint).position).normalized();
    // The bone's local +Y, seen after the pure swing from the animated to the solved direction.
    Vector3 swungUp =
        Quaternion::FromToRotation(animatedBone, solvedBone) * (At(animated, joint).rotation * Vector3::up());
    Vector3 solvedUp = At(solved, joint).rotation * Vector3::up();
    return Vector3::SignedAngle(Vector3::ProjectOnPlane(swungUp, solvedBone),
                                Vector3::ProjectOnPlane(solvedUp, solvedBone), solvedBone);
}

BipedIkSolver FourLimbSolver(const Pose& animated) {
    BipedIkSolver solver = MakeSolver(1.0f);
    Drive(solver, BipedLimb::LeftArm, {-0.35f, 1.15f, 0.35f}, 1.0f);
    Drive(solver, BipedLimb::RightArm, {0.55f, 1.6f, 0.2f}, 1.0f);
    Drive(solver, BipedLimb::LeftLeg, {-0.15f, 0.45f, 0.4f}, 1.0f);
    Drive(solver, BipedLimb::RightLeg, At(animated, BipedJoint::RightFoot).position, 1.0f);
    return solver;
}

TEST(BipedIkRotation, EveryLimbRotationFollowsItsSolvedBone) {
    const Pose animated = MakeTestHumanoid();
    Pose solved = Solve(FourLimbSolver(animated), animated);
    for (BipedLimb limb : kAllLimbs) {
        BipedLimbJoints joints = LimbJoints(limb);
        ExpectRotationFollowsBone(animated, solved, joints.root, joints.mid);
        ExpectRotationFollowsBone(animated, solved, joints.mid, joints.end);
    }
}

TEST(BipedIkRotation, SmallMovesKeepTheTwistAroundTheBone) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    // A few centimetres: the swing is small, so any twist added by the solve would show.
    Drive(solver, BipedLimb::LeftArm,
          At(animated, BipedJoint::LeftHand).position + Vector3(0.0f, 0.05f, 0.06f), 1.0f);
    Pose solved = Solve(solver, animated);
    EXPECT_NEAR(TwistAngle(animated, solved, BipedJoint::LeftUpperArm, BipedJoint::LeftForearm), 0.0f, 3.0f);
    EXPECT_NEAR(TwistAngle(animated, solved, BipedJoint::LeftForearm, BipedJoint::LeftHand), 0.0f, 3.0f);
}

TEST(BipedIkRotation, UndrivenEndBoneTurnsWithItsLowerBone) {
    const Pose animated = MakeTestHumanoid();
    Pose solved = Solve(FourLimbSolver(animated), animated);
    for (BipedLimb limb : kAllLimbs) {
        BipedLimbJoints joints = LimbJoints(limb);
        Quaternion lowerTurn =
            At(solved, joints.mid).rotation * Quaternion::Inverse(At(animated, joints.mid).rotation);
        Quaternion endTurn =
            At(solved, joints.end).rotation * Quaternion::Inverse(At(animated, joints.end).rotation);
        EXPECT_LT(Quaternion::Angle(lowerTurn, endTurn), 0.1f) << BipedLimbName(limb);
    }
}

TEST(BipedIkRotation, RotationWeightTurnsItsBoneTowardItsTarget) {
    const Pose animated = MakeTestHumanoid();
    const Quaternion target = Quaternion::Euler(40.0f, -70.0f, 15.0f);
    struct Case {
        BipedEffector effector;
        BipedJoint bone;
    };
    const Case cases[] = {{BipedEffector::LeftHand, BipedJoint::LeftHand},
                          {BipedEffector::RightHand, BipedJoint::RightHand},
                          {BipedEffector::LeftFoot, BipedJoint::LeftFoot},
                          {BipedEffector::RightFoot, BipedJoint::RightFoot},
                          {BipedEffector::Body, BipedJoint::Pelvis},
                          {BipedEffector::Head, BipedJoint::Head},
                          {BipedEffector::LeftShoulder, BipedJoint::LeftClavicle},
                          {BipedEffector::RightShoulder, BipedJoint::RightClavicle},
                          {BipedEffector::LeftThigh, BipedJoint::LeftThigh},
                          {BipedEffector::RightThigh, BipedJoint::RightThigh}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BipedEffectorName(c.effector)));
        BipedIkSolver solver = MakeSolver(1.0f);
        solver.effector(c.effector).rotation = target;
        solver.effector(c.effector).rotationWeight = 1.0f;
        EXPECT_LT(Quaternion::Angle(At(Solve(solver, animated), c.bone).rotation, target), 0.05f);

        solver.effector(c.effector).rotationWeight = 0.5f;
        Quaternion half = At(Solve(solver, animated), c.bone).rotation;
        float whole = Quaternion::Angle(At(animated, c.bone).rotation, target);
        EXPECT_NEAR(Quaternion::Angle(half, target), whole * 0.5f, 0.1f);
    }
}

// A turned thigh or clavicle carries its limb along: every bone keeps its place on its parent.
TEST(BipedIkRotation, TurnedLimbRootsCarryTheirLimbs) {
    const Pose animated = MakeTestHumanoid();
    const Quaternion target = Quaternion::Euler(-50.0f, 20.0f, 10.0f);
    struct Case {
        BipedEffector effector;
        BipedJoint root;
        BipedLimb limb;
    };
    const Case cases[] = {{BipedEffector::LeftThigh, BipedJoint::LeftThigh, BipedLimb::LeftLeg},
                          {BipedEffector::RightShoulder, BipedJoint::RightClavicle, BipedLimb::RightArm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BipedEffectorName(c.effector)));
        BipedIkSolver solver = MakeSolver(1.0f);
        solver.effector(c.effector).rotation = target;
        solver.effector(c.effector).rotationWeight = 1.0f;
        Pose solved = Solve(solver, animated);
        BipedLimbJoints joints = LimbJoints(c.limb);
        if (c.root != joints.root)
            ExpectRotationFollowsBone(animated, solved, c.root, joints.root);
        ExpectRotationFollowsBone(animated, solved, joints.root, joints.mid);
        ExpectRotationFollowsBone(animated, solved, joints.mid, joints.end);
    }
}

// With its foot held, a thigh can only swing the knee about the line from hip to foot.
TEST(BipedIkRotation, ThighRotationWithTheFootHeldSwingsTheKneeAndKeepsTheFoot) {
    const Pose animated = MakeTestHumanoid();
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg}) {
        SCOPED_TRACE(std::string(BipedLimbName(leg)));
        BipedLimbJoints joints = LimbJoints(leg);
        const float outward = leg == BipedLimb::LeftLeg ? -1.0f : 1.0f;
        // Foot pulled up into a crouch, so that the knee is bent well.
        const Vector3 foot = At(animated, joints.root).position + Vector3(0.0f, -0.6f, 0.1f);
        BipedIkSolver solver = MakeSolver(0.0f);
        Drive(solver, leg, foot, 1.0f);
        const Pose straight = Solve(solver, animated);
        // The thigh as solved, turned to point its knee outward.
        IkEffector& thigh = solver.effector(RootEffector(leg));
        thigh.rotation =
            Quaternion::AngleAxis(40.0f * outward, Vector3::up()) * At(straight, joints.root).rotation;
        thigh.rotationWeight = 1.0f;
        const Pose swung = Solve(solver, animated);
        EXPECT_LT(Vector3::Distance(At(swung, joints.end).position, foot), 1e-4f);
        EXPECT_GT((At(swung, joints.mid).position.x - At(straight, joints.mid).position.x) * outward, 0.05f);
        ExpectRotationFollowsBone(animated, swung, joints.root, joints.mid);
        ExpectRotationFollowsBone(animated, swung, joints.mid, joints.end);
    }
}

TEST(BipedIkRotation, TurnedBodyCarriesTrunkAndUndrivenLimbsRigidly) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    const Quaternion facing = Quaternion::Euler(0.0f, 60.0f, 0.0f);
    solver.effector(BipedEffector::Body).rotation = facing;
    solver.effector(BipedEffector::Body).rotationWeight = 1.0f;
    // Hands ride with the chest only as far as their maintain weight says; feet always do.
    solver.effector(BipedEffector::LeftHand).maintainRelativePositionWeight = 1.0f;
    solver.effector(BipedEffector::RightHand).maintainRelativePositionWeight = 1.0f;
    Pose solved = Solve(solver, animated);
    Quaternion turn = facing * Quaternion::Inverse(At(animated, BipedJoint::Pelvis).rotation);
    Vector3 pivot = At(animated, BipedJoint::Pelvis).position;
    for (int i = 0; i < kBipedJointCount; ++i) {
        SCOPED_TRACE(std::string(BipedJointName(static_cast<BipedJoint>(i))));
        EXPECT_LT(Vector3::Distance(solved[i].position, pivot + turn * (animated[i].position - pivot)),
                  1e-4f);
        EXPECT_LT(Quaternion::Angle(solved[i].rotation, turn * animated[i].rotation), 0.05f);
    }
}

TEST(BipedIkRotation, TurnedBodyKeepsTheAnimatedBendOfADrivenLimb) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(0.0f);
    solver.effector(BipedEffector::Body).rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    solver.effector(BipedEffector::Body).rotationWeight = 1.0f;
    // Turned a quarter to the right, the left shoulder sits near z = +0.17; the hand is pulled in straight in
    // front of it.
    Drive(solver, BipedLimb::LeftArm, {0.01f, 1.25f, 0.5f}, 1.0f);
    Pose solved = Solve(solver, animated);
    // The elbow pointed back (-Z) before the turn; after it, back is -X.
    EXPECT_LT(At(solved, BipedJoint::LeftForearm).position.x,
              At(solved, BipedJoint::LeftUpperArm).position.x);
}

}  // namespace
}  // namespace engine::test
