/*
 * Measures how closely limbs arrive at their targets and how far the body gives way for them. A
 * solver is built with a pull, effectors get targets and weights, and the solved pose is compared
 * with the animated one in world positions. With pull 0 the body stays put; with more pull a
 * target out of reach drags it along, while planted feet hold it back. Body, shoulder and thigh
 * effectors move their part of the trunk directly. The last test follows a moving target and
 * bounds the change from one step to the next.
 */
#include <gtest/gtest.h>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

// Positions are in metres. The millimetre is for goals that should be met outright, the looser
// centimetre for an arm whose target lies beyond its own reach.
constexpr float kMillimetre = 1e-3f;
constexpr float kCentimetre = 1e-2f;

Vector3 EndOf(const Pose& pose, BipedLimb limb) {
    return At(pose, LimbJoints(limb).end).position;
}
Vector3 RootOf(const Pose& pose, BipedLimb limb) {
    return At(pose, LimbJoints(limb).root).position;
}
Vector3 PelvisOf(const Pose& pose) {
    return At(pose, BipedJoint::Pelvis).position;
}

float DistanceToLine(Vector3 point, Vector3 from, Vector3 to) {
    Vector3 direction = (to - from).normalized();
    Vector3 offset = point - from;
    // Takes away the part of the offset that runs along the line and measures the rest. The line
    // has no ends, so a point on the far side of `from` gives 0 too. `from` and `to` must differ,
    // or there is no direction.
    return (offset - direction * Vector3::Dot(offset, direction)).magnitude();
}

struct ReachCase {
    const char* name;
    BipedLimb limb;
    Vector3 target;
};

// Targets each limb can reach without the body moving: down and forward, up and in front, a kick, a step
// back.
const ReachCase kReachable[] = {
    {"left hand low in front", BipedLimb::LeftArm, {-0.4f, 1.1f, 0.3f}},
    {"right hand above the shoulder", BipedLimb::RightArm, {0.3f, 1.7f, 0.25f}},
    {"left foot raised forward", BipedLimb::LeftLeg, {-0.2f, 0.3f, 0.35f}},
    {"right foot kick", BipedLimb::RightLeg, {0.1f, 1.0f, 0.7f}},
    {"right foot behind", BipedLimb::RightLeg, {0.3f, 0.6f, -0.3f}},
};

TEST(BipedIkReach, ReachableTargetAtFullWeightIsReached) {
    const Pose animated = MakeTestHumanoid();
    for (const ReachCase& c : kReachable) {
        SCOPED_TRACE(c.name);
        BipedIkSolver solver = MakeSolver(1.0f);
        Drive(solver, c.limb, c.target, 1.0f);
        Pose solved = Solve(solver, animated);
        EXPECT_LT(Vector3::Distance(EndOf(solved, c.limb), c.target), kMillimetre);
        // The pull is full and still the hips must not move: pull acts on what the limb falls
        // short by, and here that is nothing.
        EXPECT_EQ(PelvisOf(solved), PelvisOf(animated));
    }
}

TEST(BipedIkReach, HalfWeightEndsHalfWayBetweenAnimationAndTarget) {
    const Pose animated = MakeTestHumanoid();
    for (const ReachCase& c : kReachable) {
        SCOPED_TRACE(c.name);
        BipedIkSolver solver = MakeSolver(1.0f);
        Drive(solver, c.limb, c.target, 0.5f);
        Pose solved = Solve(solver, animated);
        // The weight blends the end's position along a straight line, not the joint angles, so the
        // goal is the midpoint itself. It is checked at full pull, which must not carry the hand
        // on toward the target.
        Vector3 midway = Vector3::Lerp(EndOf(animated, c.limb), c.target, 0.5f);
        EXPECT_LT(Vector3::Distance(EndOf(solved, c.limb), midway), kMillimetre);
    }
}

// Out of reach to the upper left, well beyond the arm's 0.54 m.
const Vector3 kFarLeft{-1.5f, 1.6f, 0.5f};

TEST(BipedIkReach, OutOfReachWithoutPullStretchesStraightAndLeavesTheBody) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(0.0f);
    Drive(solver, BipedLimb::LeftArm, kFarLeft, 1.0f);
    Pose solved = Solve(solver, animated);
    for (BipedJoint joint : kTrunkJoints)
        EXPECT_EQ(At(solved, joint).position, At(animated, joint).position);

    BipedLimbJoints arm = LimbJoints(BipedLimb::LeftArm);
    Vector3 root = At(solved, arm.root).position;
    Vector3 end = At(solved, arm.end).position;
    // Without pull the shoulder cannot give way, so the arm is left to turn and stretch from where
    // it was.
    EXPECT_EQ(root, At(animated, arm.root).position);
    // Straight means that elbow and hand both lie on the line from the shoulder to the target.
    EXPECT_LT(DistanceToLine(At(solved, arm.mid).position, root, kFarLeft), 1e-4f);
    EXPECT_LT(DistanceToLine(end, root, kFarLeft), 1e-4f);
    // The hand stops at the arm's full length: the bones must not be stretched to narrow the gap.
    EXPECT_NEAR(Vector3::Distance(root, end), LimbLength(animated, BipedLimb::LeftArm), 1e-4f);
    // DistanceToLine would also accept an arm that points directly away from the target; the sign
    // of this product rules that out.
    EXPECT_GT(Vector3::Dot(end - root, kFarLeft - root), 0.0f);
}

TEST(BipedIkReach, FullPullDragsTheBodyUntilTheHandArrives) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    Drive(solver, BipedLimb::LeftArm, kFarLeft, 1.0f);
    Pose solved = Solve(solver, animated);
    EXPECT_LT(Vector3::Distance(EndOf(solved, BipedLimb::LeftArm), kFarLeft), kCentimetre);
    // The lower bound shows that the hips took a real share, and that the bend of the spine did
    // not do all the work.
    EXPECT_GT(Vector3::Distance(PelvisOf(solved), PelvisOf(animated)), 0.3f);
}

TEST(BipedIkReach, PlantedFootHoldsWhileTheBodyIsDragged) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    Drive(solver, BipedLimb::LeftArm, kFarLeft, 1.0f);
    // A little in front of the animated foot, so that the foot has to be brought to its target and
    // cannot pass by staying where the animation left it.
    Vector3 footHold = EndOf(animated, BipedLimb::LeftLeg) + Vector3(0.0f, 0.0f, 0.05f);
    Drive(solver, BipedLimb::LeftLeg, footHold, 1.0f);
    Pose solved = Solve(solver, animated);
    EXPECT_LT(Vector3::Distance(EndOf(solved, BipedLimb::LeftLeg), footHold), kMillimetre);
    // Dragged, though not all the way: the planted leg keeps the hips within its reach.
    EXPECT_GT(Vector3::Distance(PelvisOf(solved), PelvisOf(animated)), 0.02f);
    // The price of the planted foot: the hand has to fall short, since the body cannot follow it
    // far enough. In a conflict the foot's hold comes before the hand's reach.
    EXPECT_GT(Vector3::Distance(EndOf(solved, BipedLimb::LeftArm), kFarLeft), kCentimetre);
}

TEST(BipedIkReach, BothFeetPlantedHoldBothWhileBothHandsPull) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    Drive(solver, BipedLimb::LeftArm, {-1.2f, 2.1f, 0.6f}, 1.0f);
    Drive(solver, BipedLimb::RightArm, {0.9f, 2.2f, 0.7f}, 1.0f);
    // Driving the feet to their own animated places is what plants them; left undriven they would
    // ride along with the body.
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
        Drive(solver, leg, EndOf(animated, leg), 1.0f);
    Pose solved = Solve(solver, animated);
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
        EXPECT_LT(Vector3::Distance(EndOf(solved, leg), EndOf(animated, leg)), kMillimetre);
    // Nearly straight legs leave the hips no room upward: they lean toward the hands, forward and so down.
    EXPECT_GT(PelvisOf(solved).z, PelvisOf(animated).z + 0.05f);
}

// The drag's own sharing, on a rigid trunk: a bending spine would take part of each stretch first.
TEST(BipedIkReach, EqualPullsShareTheDrag) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    solver.StiffenTrunk();
    // Measured from the middle of the body, the targets lie 1.3 to the left and 1.6 to the right.
    // A shift s to the right makes that 1.3 + s and 1.6 - s, which are equal at s = 0.15, the hip
    // position expected at the end.
    Vector3 left{-1.3f, 1.42f, 0.0f};
    Vector3 right{1.6f, 1.42f, 0.0f};
    Drive(solver, BipedLimb::LeftArm, left, 1.0f);
    Drive(solver, BipedLimb::RightArm, right, 1.0f);
    Pose solved = Solve(solver, animated);
    float leftShort = Vector3::Distance(EndOf(solved, BipedLimb::LeftArm), left);
    float rightShort = Vector3::Distance(EndOf(solved, BipedLimb::RightArm), right);
    // Both hands must still be short of their targets; if both arrived, the equality below would
    // hold without any sharing.
    EXPECT_GT(leftShort, 0.1f);
    EXPECT_NEAR(leftShort, rightShort, kMillimetre);
    // The stronger stretch to the right wins ground: the body moves right by half the difference.
    EXPECT_NEAR(PelvisOf(solved).x, 0.15f, kMillimetre);
}

TEST(BipedIkReach, HalfPullDragsHalfTheShortfallOfARigidTrunk) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(0.5f);
    solver.StiffenTrunk();
    Drive(solver, BipedLimb::LeftArm, kFarLeft, 1.0f);
    // What is left once the arm is straight: the distance from shoulder to target less the length
    // of the arm. It is taken from the animated pose, before the body has moved.
    float shortfall = Vector3::Distance(RootOf(animated, BipedLimb::LeftArm), kFarLeft) -
                      LimbLength(animated, BipedLimb::LeftArm);
    Pose solved = Solve(solver, animated);
    // Half the shortfall goes into the body and half stays open at the hand: a gap of 0.8 would
    // give a shift of 0.4 and leave 0.4. Both figures hold together only when the body moves
    // straight toward the target, as a sideways shift would close less of the gap.
    EXPECT_NEAR(Vector3::Distance(PelvisOf(solved), PelvisOf(animated)), shortfall * 0.5f, kMillimetre);
    EXPECT_NEAR(Vector3::Distance(EndOf(solved, BipedLimb::LeftArm), kFarLeft), shortfall * 0.5f,
                kMillimetre);
}

TEST(BipedIkReach, BodyEffectorMovesTheHipsAndPlantedFeetStay) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    // Lowering the hips brings them nearer the feet, so the legs only have to fold and the hips
    // and both feet can meet their goals at once.
    Vector3 crouch = PelvisOf(animated) + Vector3(0.0f, -0.25f, 0.05f);
    solver.effector(BipedEffector::Body).position = crouch;
    solver.effector(BipedEffector::Body).positionWeight = 1.0f;
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
        Drive(solver, leg, EndOf(animated, leg), 1.0f);
    Pose solved = Solve(solver, animated);
    EXPECT_LT(Vector3::Distance(PelvisOf(solved), crouch), kMillimetre);
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
        EXPECT_LT(Vector3::Distance(EndOf(solved, leg), EndOf(animated, leg)), kMillimetre);
    // The head rides along with the hips.
    Vector3 headShift = At(solved, BipedJoint::Head).position - At(animated, BipedJoint::Head).position;
    // The shift of the head is compared, not its place: a spine that bent or lagged behind the
    // hips would make the two vectors differ.
    EXPECT_LT(Vector3::Distance(headShift, crouch - PelvisOf(animated)), kMillimetre);
}

TEST(BipedIkReach, RootEffectorsMoveTheirLimbRootByTheirWeight) {
    const Pose animated = MakeTestHumanoid();
    struct Case {
        BipedEffector effector;
        BipedLimb limb;
        Vector3 target;
        float weight;
    };
    const Case cases[] = {
        {BipedEffector::LeftShoulder, BipedLimb::LeftArm, {-0.2f, 1.55f, 0.1f}, 1.0f},
        {BipedEffector::RightShoulder, BipedLimb::RightArm, {0.4f, 1.3f, 0.3f}, 0.5f},
        {BipedEffector::LeftThigh, BipedLimb::LeftLeg, {-0.12f, 0.88f, 0.1f}, 1.0f},
        {BipedEffector::RightThigh, BipedLimb::RightLeg, {0.2f, 1.0f, 0.0f}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BipedEffectorName(c.effector)));
        // A new solver for each case, so the one effector set here acts alone. Its full pull must
        // not turn the moved shoulder or thigh into a drag on the body.
        BipedIkSolver solver = MakeSolver(1.0f);
        solver.effector(c.effector).position = c.target;
        solver.effector(c.effector).positionWeight = c.weight;
        Pose solved = Solve(solver, animated);
        // The root goes its weight's share of the way: 0.25 leaves the right thigh a quarter of
        // the distance from its animated place to the target.
        Vector3 expected = Vector3::Lerp(RootOf(animated, c.limb), c.target, c.weight);
        EXPECT_LT(Vector3::Distance(RootOf(solved, c.limb), expected), kMillimetre);
        // Moving a limb's root is local to that limb and must leave the hips where they were.
        EXPECT_EQ(PelvisOf(solved), PelvisOf(animated));
    }
}

TEST(BipedIkReach, UndrivenHandFollowsTheChestOnlyByItsMaintainWeight) {
    const Pose animated = MakeTestHumanoid();
    // Toward the left hand, so that the hand left in the world is still within reach.
    Vector3 move{-0.1f, -0.05f, 0.05f};
    for (float maintain : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(maintain);
        BipedIkSolver solver = MakeSolver(1.0f);
        solver.effector(BipedEffector::Body).position = PelvisOf(animated) + move;
        solver.effector(BipedEffector::Body).positionWeight = 1.0f;
        // The hand gets a maintain weight but no target and no position weight, so this value
        // alone decides how much of the body's move it makes.
        solver.effector(BipedEffector::LeftHand).maintainRelativePositionWeight = maintain;
        Pose solved = Solve(solver, animated);
        // At 0 the hand keeps its animated place in the world, at 1 it makes the whole move, and
        // at 0.5 it makes half of it, (-0.05, -0.025, 0.025).
        Vector3 expected = EndOf(animated, BipedLimb::LeftArm) + move * maintain;
        EXPECT_LT(Vector3::Distance(EndOf(solved, BipedLimb::LeftArm), expected), kMillimetre);
        // Feet have no maintain weight: they always ride with the body.
        EXPECT_LT(
            Vector3::Distance(EndOf(solved, BipedLimb::LeftLeg), EndOf(animated, BipedLimb::LeftLeg) + move),
            kMillimetre);
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Dragging a handle moves its target a little each frame; the pose must follow without jumps, also as the
// target passes out of reach and the spine starts to bend and the body to be dragged. The elbow moves
// fastest, just before the arm goes straight.
TEST(BipedIkReach, PoseFollowsAMovingTargetWithoutJumps) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(1.0f);
    // Half pull for the moving arm alone; the three other limbs are held at their animated places,
    // so the drag has to build up against them.
    solver.chain(BipedLimb::LeftArm).pull = 0.5f;
    for (BipedLimb limb : {BipedLimb::RightArm, BipedLimb::LeftLeg, BipedLimb::RightLeg})
        Drive(solver, limb, At(animated, LimbJoints(limb).end).position, 1.0f);
    const Vector3 from{-0.3f, 1.1f, 0.3f};
    const Vector3 to{-1.6f, 2.0f, 0.9f};
    const int steps = 400;
    // The path is about 1.69 m long, so 400 steps move the target about 4.2 mm each. The bound
    // below, 4.5 times that, lets a joint move about 19 mm in a step.
    const float stepLength = Vector3::Distance(from, to) / steps;
    // Filled at the end of each round. Step 0 has nothing before it to be compared with, hence the
    // `step > 0` guards.
    Pose previous{};
    for (int step = 0; step <= steps; ++step) {
        // The cast keeps the division in floating point; with integers the fraction would stay 0
        // until the last step. The loop includes `steps`, so both ends of the path are solved.
        Drive(solver, BipedLimb::LeftArm, Vector3::Lerp(from, to, float(step) / steps), 1.0f);
        Pose solved = Solve(solver, animated);
        if (step > 0) {
            for (int i = 0; i < kBipedJointCount; ++i) {
                // An elbow that flips to its other side, or a drag that sets in all at once, would
                // move a joint well beyond this bound in a single step.
                EXPECT_LT(Vector3::Distance(solved[i].position, previous[i].position), 4.5f * stepLength)
                    << "step " << step << ", " << BipedJointName(static_cast<BipedJoint>(i));
                // Rotations have a bound of their own, since a bone can twist about its length
                // without moving the joints at its ends.
                EXPECT_LT(Quaternion::Angle(solved[i].rotation, previous[i].rotation), 5.0f)
                    << "step " << step << ", " << BipedJointName(static_cast<BipedJoint>(i));
            }
        }
        for (BipedJoint joint : kTrunkJoints) {
            if (step > 0) {
                // The trunk gets a limit ten times tighter than the 5 degrees above: the rest of
                // the upper body hangs from it, so a small snap there is carried on to the head
                // and hands.
                EXPECT_LT(Quaternion::Angle(At(solved, joint).rotation, At(previous, joint).rotation), 0.5f)
                    << "step " << step << ", " << BipedJointName(joint);
            }
        }
        previous = solved;
    }
}

}  // namespace
}  // namespace engine::test
