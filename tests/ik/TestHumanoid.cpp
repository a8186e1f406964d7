/*
 * Builds poses and solvers for IK tests and runs single solves on them. A pose is one array
 * indexed by joint. MakeTestHumanoid fills it in two stages, positions and then rotations, because
 * most limb rotations are worked out from the positions of neighbouring joints. MakeStraightLimbs
 * starts from that same pose and moves the middle joints. A solve goes from MakeSolver through any
 * number of Drive calls to Solve, which takes its input as const and returns a separate pose, so a
 * test can compare the two.
 */
#include "TestHumanoid.h"

namespace engine::test {
namespace {

void Place(Pose& pose, BipedJoint joint, Vector3 position) {
    At(pose, joint).position = position;
}

// Reflects across the plane x = 0, where the trunk stands: {-0.17, 1.42, 0} becomes {0.17, 1.42,
// 0}.
Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}

// Each bone looks at its child with its up as given, then twists a little about itself.
void TurnToward(Pose& pose, BipedJoint joint, BipedJoint child, Vector3 up, float twist) {
    Vector3 along = At(pose, child).position - At(pose, joint).position;
    // The twist multiplies on the right, so it turns about the bone's own forward axis, already
    // aimed at the child. The aim stays and the roll changes; on the left it would swing the bone
    // away from its child.
    At(pose, joint).rotation =
        Quaternion::LookRotation(along, up) * Quaternion::AngleAxis(twist, Vector3::forward());
}

void PlaceSide(Pose& pose, bool left) {
    auto side = [left](Vector3 v) { return left ? v : Mirror(v); };
    BipedJoint clavicle = left ? BipedJoint::LeftClavicle : BipedJoint::RightClavicle;
    BipedJoint upperArm = left ? BipedJoint::LeftUpperArm : BipedJoint::RightUpperArm;
    BipedJoint forearm = left ? BipedJoint::LeftForearm : BipedJoint::RightForearm;
    BipedJoint hand = left ? BipedJoint::LeftHand : BipedJoint::RightHand;
    BipedJoint thigh = left ? BipedJoint::LeftThigh : BipedJoint::RightThigh;
    BipedJoint calf = left ? BipedJoint::LeftCalf : BipedJoint::RightCalf;
    BipedJoint foot = left ? BipedJoint::LeftFoot : BipedJoint::RightFoot;
    // All seven positions are set before the first TurnToward, which reads the child's position as
    // well as the joint's own.
    Place(pose, clavicle, side({-0.04f, 1.40f, 0.01f}));
    Place(pose, upperArm, side({-0.17f, 1.42f, 0.0f}));
    Place(pose, forearm, side({-0.45f, 1.40f, -0.04f}));
    Place(pose, hand, side({-0.70f, 1.41f, 0.0f}));
    Place(pose, thigh, side({-0.09f, 0.93f, 0.0f}));
    Place(pose, calf, side({-0.10f, 0.50f, 0.05f}));
    Place(pose, foot, side({-0.10f, 0.08f, -0.01f}));
    // A reflection in x reverses a roll about forward, so the sign follows the side. The left
    // upper arm gets 12 degrees, the right one -12.
    float twist = left ? 12.0f : -12.0f;
    TurnToward(pose, clavicle, upperArm, Vector3::up(), twist * 0.5f);
    TurnToward(pose, upperArm, forearm, Vector3::up(), twist);
    TurnToward(pose, forearm, hand, Vector3::up(), -twist);
    // Hands and feet have no child here to aim at, so they take fixed angles. Mirroring keeps the
    // x angle and flips y and z.
    At(pose, hand).rotation = Quaternion::Euler(5.0f, 0.0f, left ? 80.0f : -80.0f);
    // Legs hang almost straight down, so up would be nearly parallel to the bone and leave its
    // roll ill-defined. Forward is nearly at right angles to it.
    TurnToward(pose, thigh, calf, Vector3::forward(), twist * 0.5f);
    TurnToward(pose, calf, foot, Vector3::forward(), -twist * 0.5f);
    At(pose, foot).rotation = Quaternion::Euler(-20.0f, left ? -8.0f : 8.0f, 0.0f);
}

}  // namespace

JointPose& At(Pose& pose, BipedJoint joint) {
    return pose[Index(joint)];
}
const JointPose& At(const Pose& pose, BipedJoint joint) {
    return pose[Index(joint)];
}

Pose MakeTestHumanoid() {
    Pose pose{};
    Place(pose, BipedJoint::Pelvis, {0.0f, 0.98f, 0.0f});
    Place(pose, BipedJoint::Spine, {0.0f, 1.08f, 0.0f});
    Place(pose, BipedJoint::Chest, {0.0f, 1.22f, 0.01f});
    Place(pose, BipedJoint::UpperChest, {0.0f, 1.34f, 0.01f});
    Place(pose, BipedJoint::Neck, {0.0f, 1.48f, 0.0f});
    Place(pose, BipedJoint::Head, {0.0f, 1.58f, 0.02f});
    At(pose, BipedJoint::Pelvis).rotation = Quaternion::Euler(0.0f, 3.0f, 0.0f);
    At(pose, BipedJoint::Spine).rotation = Quaternion::Euler(-2.0f, 3.0f, 0.0f);
    At(pose, BipedJoint::Chest).rotation = Quaternion::Euler(-4.0f, 2.0f, 1.0f);
    At(pose, BipedJoint::UpperChest).rotation = Quaternion::Euler(-3.0f, 1.0f, 0.0f);
    At(pose, BipedJoint::Neck).rotation = Quaternion::Euler(5.0f, 0.0f, 0.0f);
    At(pose, BipedJoint::Head).rotation = Quaternion::Euler(8.0f, -2.0f, 0.0f);
    PlaceSide(pose, true);
    PlaceSide(pose, false);
    return pose;
}

Pose MakeStraightLimbs() {
    Pose pose = MakeTestHumanoid();
    for (BipedLimb limb : kAllLimbs) {
        BipedLimbJoints joints = LimbJoints(limb);
        Vector3 root = At(pose, joints.root).position;
        Vector3 end = At(pose, joints.end).position;
        // A little past halfway, so the two bones differ in length. The left forearm's x becomes
        // -0.17 - 0.53 * 0.52 = -0.4456. Root, end and all rotations stay as they were.
        At(pose, joints.mid).position = Vector3::LerpUnclamped(root, end, 0.52f);
    }
    return pose;
}

// Measured along the bones, so a bent limb gives more than its root-to-end distance and a straight
// one gives just that distance.
float LimbLength(const Pose& pose, BipedLimb limb) {
    BipedLimbJoints joints = LimbJoints(limb);
    return Vector3::Distance(At(pose, joints.root).position, At(pose, joints.mid).position) +
           Vector3::Distance(At(pose, joints.mid).position, At(pose, joints.end).position);
}

BipedIkSolver MakeSolver(float pull) {
    BipedIkSolver solver;
    for (IkChain& chain : solver.chains)
        chain.pull = pull;
    return solver;
}

Pose Solve(const BipedIkSolver& solver, const Pose& animated) {
    Pose solved{};
    BipedIkJob job{&solver, animated, solved};
    job.Run();
    return solved;
}

void Drive(BipedIkSolver& solver, BipedLimb limb, Vector3 target, float weight) {
    // Writes into the solver itself, so calls for different limbs add up before a Solve, and a
    // second call for the same limb replaces its target and weight.
    IkEffector& effector = solver.effector(EndEffector(limb));
    effector.position = target;
    effector.positionWeight = weight;
    if (IsArm(limb))
        effector.maintainRelativePositionWeight = weight;
}

}  // namespace engine::test
