#include "engine/ik/BipedIkJob.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "BodyDrag.h"
#include "LimbSolve.h"

namespace engine {
namespace {

using Pose = std::array<JointPose, kBipedJointCount>;

// The rigid motion of the trunk (pelvis, spine, chest, neck, head and the limb roots riding on it): a turn
// about the animated pelvis and then a shift. Kept apart so that an untouched trunk is copied, not
// recomputed, and comes out bit for bit as animated.
struct TrunkMotion {
    Vector3 pivot;
    Quaternion turn;
    bool turned = false;
    Vector3 rest;   // the shift the body effector asks for
    Vector3 shift;  // the shift after the limbs have dragged it

    Vector3 Turned(Vector3 p) const { return turned ? pivot + turn * (p - pivot) : p; }
    Quaternion Turned(Quaternion r) const { return turned ? (turn * r).normalized() : r; }
    JointPose Carried(const JointPose& pose) const {
        return {Turned(pose.position) + shift, Turned(pose.rotation)};
    }
    bool Moved() const { return turned || shift.x != 0.0f || shift.y != 0.0f || shift.z != 0.0f; }
};

TrunkMotion BodyEffectorMotion(const IkEffector& body, const JointPose& pelvis) {
    TrunkMotion trunk;
    trunk.pivot = pelvis.position;
    if (body.rotationWeight > 0.0f) {
        trunk.turn =
            Quaternion::Slerp(Quaternion::identity(), body.rotation * Quaternion::Inverse(pelvis.rotation),
                              body.rotationWeight);
        trunk.turned = true;
    }
    if (body.positionWeight > 0.0f)
        trunk.rest = (body.position - pelvis.position) * body.positionWeight;
    return trunk;
}

// Where a limb's root and goal go as the trunk shifts by t: root = rootBase + rootFollow * t and
// goal = goalBase + goalFollow * t. Both are linear in t, which lets the body drag work on them directly.
struct LimbPlan {
    Vector3 rootBase;
    float rootFollow = 1.0f;
    Vector3 goalBase;
    float goalFollow = 1.0f;
    float reach = 0.0f;
    // Nothing drives the limb and its end rides with the trunk: it is carried as animated.
    bool ridesAlong = false;
    bool endRidesWithTrunk = false;
};

LimbPlan PlanLimb(const BipedIkSolver& ik, BipedLimb limb, const Pose& animated, const TrunkMotion& trunk) {
    const BipedLimbJoints joints = LimbJoints(limb);
    const IkEffector& rootEffector = ik.effector(RootEffector(limb));
    const IkEffector& endEffector = ik.effector(EndEffector(limb));
    const Vector3 root = animated[Index(joints.root)].position;
    const Vector3 mid = animated[Index(joints.mid)].position;
    const Vector3 end = animated[Index(joints.end)].position;

    LimbPlan plan;
    plan.reach = (mid - root).magnitude() + (end - mid).magnitude();
    plan.rootBase = trunk.Turned(root);
    if (rootEffector.positionWeight > 0.0f) {
        plan.rootBase = Vector3::Lerp(plan.rootBase, rootEffector.position, rootEffector.positionWeight);
        plan.rootFollow = 1.0f - rootEffector.positionWeight;
    }
    // Feet always ride with the trunk when undriven; hands as much as their maintain weight says.
    const float carry = IsArm(limb) ? endEffector.maintainRelativePositionWeight : 1.0f;
    Vector3 undriven = carry == 1.0f ? trunk.Turned(end) : Vector3::Lerp(end, trunk.Turned(end), carry);
    plan.goalBase = undriven;
    plan.goalFollow = carry;
    if (endEffector.positionWeight > 0.0f) {
        plan.goalBase = Vector3::Lerp(undriven, endEffector.position, endEffector.positionWeight);
        plan.goalFollow = carry * (1.0f - endEffector.positionWeight);
    }
    plan.endRidesWithTrunk = carry == 1.0f;
    plan.ridesAlong = endEffector.positionWeight == 0.0f && rootEffector.positionWeight == 0.0f;
    return plan;
}

LimbReach ReachOf(const LimbPlan& plan, const IkEffector& endEffector, const IkChain& chain) {
    return {plan.goalBase - plan.rootBase, plan.goalFollow - plan.rootFollow, plan.reach,
            endEffector.positionWeight, chain.pull};
}

void MoveTrunk(const Pose& animated, const TrunkMotion& trunk, Pose& solved) {
    for (BipedJoint joint :
         {BipedJoint::Pelvis, BipedJoint::Spine, BipedJoint::Chest, BipedJoint::Neck, BipedJoint::Head}) {
        solved[Index(joint)] = trunk.Moved() ? trunk.Carried(animated[Index(joint)]) : animated[Index(joint)];
    }
}

void CarryLimb(BipedLimbJoints joints, const Pose& animated, const TrunkMotion& trunk, Pose& solved) {
    for (BipedJoint joint : {joints.root, joints.mid, joints.end}) {
        solved[Index(joint)] = trunk.Moved() ? trunk.Carried(animated[Index(joint)]) : animated[Index(joint)];
    }
}

void SolveOneLimb(const BipedIkSolver& ik, BipedLimb limb, const LimbPlan& plan, const Pose& animated,
                  const TrunkMotion& trunk, Pose& solved) {
    const BipedLimbJoints joints = LimbJoints(limb);
    if (plan.ridesAlong && (plan.endRidesWithTrunk || !trunk.Moved())) {
        CarryLimb(joints, animated, trunk, solved);
    } else {
        LimbSolveInput in;
        in.root = animated[Index(joints.root)];
        in.mid = animated[Index(joints.mid)];
        in.end = animated[Index(joints.end)];
        in.trunkTurn = trunk.turn;
        in.bendHint = animated[Index(BipedJoint::Pelvis)].rotation * ik.chain(limb).bendHint;
        in.rootPosition = plan.rootBase + trunk.shift * plan.rootFollow;
        in.goal = plan.goalBase + trunk.shift * plan.goalFollow;
        LimbPose pose = SolveLimb(in);
        solved[Index(joints.root)] = pose.root;
        solved[Index(joints.mid)] = pose.mid;
        solved[Index(joints.end)] = pose.end;
    }
    const IkEffector& endEffector = ik.effector(EndEffector(limb));
    if (endEffector.rotationWeight > 0.0f) {
        Quaternion& rotation = solved[Index(joints.end)].rotation;
        rotation = Quaternion::Slerp(rotation, endEffector.rotation, endEffector.rotationWeight);
    }
}

void Solve(const BipedIkSolver& ik, const Pose& animated, Pose& solved) {
    TrunkMotion trunk =
        BodyEffectorMotion(ik.effector(BipedEffector::Body), animated[Index(BipedJoint::Pelvis)]);
    std::array<LimbPlan, kBipedLimbCount> plans;
    std::array<LimbReach, kBipedLimbCount> reaches;
    for (int i = 0; i < kBipedLimbCount; ++i) {
        const auto limb = static_cast<BipedLimb>(i);
        plans[i] = PlanLimb(ik, limb, animated, trunk);
        reaches[i] = ReachOf(plans[i], ik.effector(EndEffector(limb)), ik.chain(limb));
    }
    trunk.shift = SolveBodyDrag(reaches, trunk.rest, ik.iterations);
    MoveTrunk(animated, trunk, solved);
    for (int i = 0; i < kBipedLimbCount; ++i)
        SolveOneLimb(ik, static_cast<BipedLimb>(i), plans[i], animated, trunk, solved);
}

}  // namespace

void BipedIkJob::Run() const {
    if (auto error = Validate())
        throw std::invalid_argument(*error);
    // Copied first so that the output may share the input's buffer.
    Pose animated;
    std::copy(animatedPose.begin(), animatedPose.end(), animated.begin());
    Pose solved = animated;
    if (solver->enabled)
        Solve(*solver, animated, solved);
    std::copy(solved.begin(), solved.end(), solvedPose.begin());
}

}  // namespace engine
