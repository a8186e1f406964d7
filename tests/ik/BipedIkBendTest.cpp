#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

bool IsFinite(const JointPose& joint) {
    const float values[] = {joint.position.x, joint.position.y, joint.position.z, joint.rotation.x,
                            joint.rotation.y, joint.rotation.z, joint.rotation.w};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Unit length is checked through the squared norm, the dot product of the quaternion with itself.
// The ASSERT leaves this function at the first joint that is not finite, but the calling test
// carries on.
void ExpectFiniteAndUnit(const Pose& pose) {
    for (int i = 0; i < kBipedJointCount; ++i) {
        SCOPED_TRACE(std::string(BipedJointName(static_cast<BipedJoint>(i))));
        ASSERT_TRUE(IsFinite(pose[i]));
        EXPECT_NEAR(Quaternion::Dot(pose[i].rotation, pose[i].rotation), 1.0f, 1e-4f);
    }
}

// The axis the middle joint turns about, scaled by how much the limb is bent.
Vector3 Hinge(const Pose& pose, BipedLimb limb) {
    BipedLimbJoints joints = LimbJoints(limb);
    Vector3 upper = At(pose, joints.mid).position - At(pose, joints.root).position;
    Vector3 lower = At(pose, joints.end).position - At(pose, joints.mid).position;
    // The length is |upper| * |lower| * sin(bend), so a straight limb and a limb with a
    // zero-length bone both give a vector near zero.
    return Vector3::Cross(upper, lower);
}

// How the bone a limb hangs from turned: an arm's clavicle leans and swings with the trunk's bend and takes
// the arm's bend along; the legs hang from the hips where the body effector put them.
Quaternion CarrierTurn(const Pose& animated, const Pose& solved, BipedLimb limb) {
    if (!IsArm(limb))
        return Quaternion::identity();
    BipedJoint clavicle = Clavicle(limb);
    // The turn satisfies turn * animated = solved, hence solved * inverse(animated). The order
    // matters, since quaternion products do not commute.
    return At(solved, clavicle).rotation * Quaternion::Inverse(At(animated, clavicle).rotation);
}

// A bend against the animation turns the hinge around, seen from the bone the limb hangs from; a straight
// limb has no hinge to judge.
void ExpectBendsWithTheAnimation(const Pose& animated, const Pose& solved, BipedLimb limb) {
    Vector3 solvedHinge = Hinge(solved, limb);
    // Normalizing so short a vector would blow rounding noise up into an arbitrary direction.
    if (solvedHinge.magnitude() < 1e-5f)
        return;
    Vector3 animatedHinge = CarrierTurn(animated, solved, limb) * Hinge(animated, limb);
    // A cosine: 1 means the same side, -1 the opposite one. The hinge may swing sideways up to a
    // right angle, with a little room for rounding; beyond that the joint bends the wrong way.
    float agreement = Vector3::Dot(solvedHinge.normalized(), animatedHinge.normalized());
    EXPECT_GT(agreement, -1e-3f) << BipedLimbName(limb);
}

TEST(BipedIkBend, ElbowsAndKneesNeverBendAgainstTheAnimationOverRandomTargets) {
    const Pose animated = MakeTestHumanoid();
    // The fixed seed draws the same targets on each run with the same standard library, so a
    // failing sample number can be looked at again.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> across(-1.6f, 1.6f);
    std::uniform_real_distribution<float> height(-0.3f, 2.4f);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    const float pulls[] = {0.0f, 0.5f, 1.0f};
    for (int sample = 0; sample < 1000; ++sample) {
        SCOPED_TRACE(sample);
        // The pull cycles through three values and the kind of weight through two, partial on even
        // samples and full on odd ones, so each pairing comes round every 6 samples.
        BipedIkSolver solver = MakeSolver(pulls[sample % 3]);
        for (BipedLimb limb : kAllLimbs) {
            Drive(solver, limb, {across(random), height(random), across(random)},
                  sample % 2 ? 1.0f : weight(random));
        }
        Pose solved = Solve(solver, animated);
        ExpectFiniteAndUnit(solved);
        for (BipedLimb limb : kAllLimbs)
            ExpectBendsWithTheAnimation(animated, solved, limb);
    }
}

// A straight limb has no hinge to copy, so the side it folds to must come from the solver itself.
// ExpectBendsWithTheAnimation cannot judge that; the Z of the middle joint does.
TEST(BipedIkBend, StraightAnimatedLimbsBendTheWayOfTheirHint) {
    const Pose animated = MakeStraightLimbs();
    BipedIkSolver solver = MakeSolver(0.0f);
    // Ends pulled in toward their roots, so each limb has to fold.
    Drive(solver, BipedLimb::LeftArm, {-0.45f, 1.42f, 0.0f}, 1.0f);
    Drive(solver, BipedLimb::LeftLeg, {-0.1f, 0.35f, 0.0f}, 1.0f);
    Pose solved = Solve(solver, animated);
    ExpectFiniteAndUnit(solved);
    EXPECT_LT(At(solved, BipedJoint::LeftForearm).position.z, -0.1f);  // elbow goes back
    EXPECT_GT(At(solved, BipedJoint::LeftCalf).position.z, 0.1f);      // knee goes forward
}

// Chains the solver must survive: targets on the root, along the hinge, at the end of a straight limb,
// and bones of zero length.
struct DegenerateCase {
    const char* name;
    // `shape` changes the pose in place and `target` is worked out from the changed pose, so shape
    // has to run first.
    void (*shape)(Pose&);
    Vector3 (*target)(const Pose&);
};

Vector3 OnTheRoot(const Pose& pose) {
    return At(pose, BipedJoint::LeftUpperArm).position;
}
Vector3 AlongTheHinge(const Pose& pose) {
    // The hinge is perpendicular to both arm bones. The line from root to target is then parallel
    // to it, and a bend direction made by crossing the two would vanish.
    return At(pose, BipedJoint::LeftUpperArm).position + Hinge(pose, BipedLimb::LeftArm).normalized() * 0.3f;
}
Vector3 BeyondTheStraightEnd(const Pose& pose) {
    Vector3 root = At(pose, BipedJoint::LeftUpperArm).position;
    // Half as far again as the hand, so a straight arm cannot reach it. With an arm of zero length
    // the offset is zero and the target falls back on the root.
    return root + (At(pose, BipedJoint::LeftHand).position - root) * 1.5f;
}
Vector3 BehindTheRoot(const Pose& pose) {
    Vector3 root = At(pose, BipedJoint::LeftUpperArm).position;
    // On the side opposite the hand: a half turn, for which the shortest rotation between the two
    // directions has no definite axis.
    return root - (At(pose, BipedJoint::LeftHand).position - root) * 0.5f;
}
// Leaves the pose as it is, for cases where only the target is degenerate.
void Keep(Pose&) {}
void Straighten(Pose& pose) {
    // Replaces the whole pose, not just the left arm.
    pose = MakeStraightLimbs();
}
void NoUpperArm(Pose& pose) {
    // The hand stays where it was, so the forearm bone now spans the whole way from shoulder to
    // hand.
    At(pose, BipedJoint::LeftForearm).position = At(pose, BipedJoint::LeftUpperArm).position;
}
void NoForearm(Pose& pose) {
    At(pose, BipedJoint::LeftHand).position = At(pose, BipedJoint::LeftForearm).position;
}
void NoArmAtAll(Pose& pose) {
    Vector3 root = At(pose, BipedJoint::LeftUpperArm).position;
    At(pose, BipedJoint::LeftForearm).position = root;
    At(pose, BipedJoint::LeftHand).position = root;
}

const DegenerateCase kDegenerate[] = {
    {"target on the root", Keep, OnTheRoot},
    {"target along the hinge", Keep, AlongTheHinge},
    {"straight chain, target beyond its end", Straighten, BeyondTheStraightEnd},
    {"straight chain, target on the root", Straighten, OnTheRoot},
    {"straight chain, target behind the root", Straighten, BehindTheRoot},
    {"zero-length upper arm", NoUpperArm, BehindTheRoot},
    {"zero-length upper arm, target on the root", NoUpperArm, OnTheRoot},
    {"zero-length forearm", NoForearm, AlongTheHinge},
    {"zero-length forearm, target on the root", NoForearm, OnTheRoot},
    {"arm of zero length", NoArmAtAll, BeyondTheStraightEnd},
    {"arm of zero length, target on the root", NoArmAtAll, OnTheRoot},
};

TEST(BipedIkBend, DegenerateChainsGiveFinitePoses) {
    for (const DegenerateCase& c : kDegenerate) {
        SCOPED_TRACE(c.name);
        for (float pull : {0.0f, 1.0f}) {
            // Built anew for each pull, because shape changes it in place. Pull 1 lets the
            // degenerate arm act on the body as well.
            Pose animated = MakeTestHumanoid();
            c.shape(animated);
            BipedIkSolver solver = MakeSolver(pull);
            Drive(solver, BipedLimb::LeftArm, c.target(animated), 1.0f);
            Pose solved = Solve(solver, animated);
            ExpectFiniteAndUnit(solved);
            ExpectBendsWithTheAnimation(animated, solved, BipedLimb::LeftArm);
        }
    }
}

// An elbow folds 150 degrees from straight at the most, however close to the shoulder the target lies.
TEST(BipedIkBend, FoldedArmReachesAsCloseToItsRootAsTheElbowFolds) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = MakeSolver(0.0f);
    Drive(solver, BipedLimb::LeftArm, OnTheRoot(animated), 1.0f);
    Pose solved = Solve(solver, animated);
    BipedLimbJoints arm = LimbJoints(BipedLimb::LeftArm);
    float upper = Vector3::Distance(At(animated, arm.root).position, At(animated, arm.mid).position);
    float lower = Vector3::Distance(At(animated, arm.mid).position, At(animated, arm.end).position);
    float folded =
        std::sqrt(upper * upper + lower * lower + 2.0f * upper * lower * std::cos(150.0f * Mathf::Deg2Rad));
    EXPECT_NEAR(Vector3::Distance(At(solved, arm.end).position, At(solved, arm.root).position), folded,
                1e-4f);
    Vector3 upperBone = At(solved, arm.mid).position - At(solved, arm.root).position;
    Vector3 lowerBone = At(solved, arm.end).position - At(solved, arm.mid).position;
    EXPECT_NEAR(Vector3::Angle(upperBone, lowerBone), 150.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(At(solved, arm.mid).position, At(solved, arm.root).position), upper, 1e-4f);
}

}  // namespace
}  // namespace engine::test
