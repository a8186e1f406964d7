#include "engine/ik/BipedIkJob.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "BodyDrag.h"
#include "LimbSolve.h"
#include "TrunkBend.h"

namespace engine {
namespace {

using Pose = std::array<JointPose, kBipedJointCount>;

// Below this a limb's root and goal move alike with the trunk, so moving the trunk cannot help it reach.
constexpr float kMinFollow = 1e-6f;

constexpr BipedJoint kTrunkJoints[] = {BipedJoint::Pelvis,       BipedJoint::Spine,        BipedJoint::Chest,
                                       BipedJoint::UpperChest,   BipedJoint::Neck,         BipedJoint::Head,
                                       BipedJoint::LeftClavicle, BipedJoint::RightClavicle};

// The rigid motion of the trunk: a turn about the animated pelvis and then a shift. Kept apart so that an
// untouched trunk is copied, not recomputed, and comes out bit for bit as animated.
struct TrunkMotion {
    Vector3 pivot;
    Quaternion turn;
    bool turned = false;
    Vector3 rest;   // the shift the body effector asks for
    Vector3 shift;  // the shift after the limbs have dragged it

    Vector3 Turned(Vector3 p) const { return turned ? pivot + turn * (p - pivot) : p; }
    Quaternion Turned(Quaternion r) const { return turned ? (turn * r).normalized() : r; }
    // Where the body effector alone puts a point of the trunk; the trunk bends there.
    Vector3 AtRest(Vector3 p) const { return Turned(p) + rest; }
    bool Moved() const { return turned || shift.x != 0.0f || shift.y != 0.0f || shift.z != 0.0f; }
};

// How the trunk carries what rides on one of its bones: the rigid motion, and the bend of that bone when
// the trunk bends (none for the legs, which hang from the unbent pelvis).
struct Carrier {
    const TrunkMotion* trunk = nullptr;
    const RigidTurn* bend = nullptr;

    // Where a point goes before the drag's shift is added.
    Vector3 Place(Vector3 p) const {
        return bend ? bend->Apply(trunk->AtRest(p)) - trunk->rest : trunk->Turned(p);
    }
    Vector3 Carried(Vector3 p) const { return Place(p) + trunk->shift; }
    Quaternion Carried(Quaternion r) const {
        return bend ? (bend->rotation * trunk->Turned(r)).normalized() : trunk->Turned(r);
    }
    JointPose Carried(const JointPose& pose) const {
        return {Carried(pose.position), Carried(pose.rotation)};
    }
    Quaternion Turn() const { return bend ? (bend->rotation * trunk->turn).normalized() : trunk->turn; }
    bool Moved() const { return bend || trunk->Moved(); }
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

    Vector3 RootToGoalAt(Vector3 shift) const {
        return goalBase + shift * goalFollow - (rootBase + shift * rootFollow);
    }
};

LimbPlan PlanLimb(const BipedIkSolver& ik, BipedLimb limb, const Pose& animated, const Carrier& carrier) {
    const BipedLimbJoints joints = LimbJoints(limb);
    const IkEffector& rootEffector = ik.effector(RootEffector(limb));
    const IkEffector& endEffector = ik.effector(EndEffector(limb));
    const Vector3 root = animated[Index(joints.root)].position;
    const Vector3 mid = animated[Index(joints.mid)].position;
    const Vector3 end = animated[Index(joints.end)].position;

    LimbPlan plan;
    plan.reach = (mid - root).magnitude() + (end - mid).magnitude();
    plan.rootBase = carrier.Place(root);
    if (rootEffector.positionWeight > 0.0f) {
        plan.rootBase = Vector3::Lerp(plan.rootBase, rootEffector.position, rootEffector.positionWeight);
        plan.rootFollow = 1.0f - rootEffector.positionWeight;
    }
    // Feet always ride with the trunk when undriven; hands as much as their maintain weight says.
    const float carry = IsArm(limb) ? endEffector.maintainRelativePositionWeight : 1.0f;
    Vector3 undriven = carry == 1.0f ? carrier.Place(end) : Vector3::Lerp(end, carrier.Place(end), carry);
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

LimbReach ReachOf(const LimbPlan& plan, const IkEffector& endEffector, float pull) {
    return {plan.goalBase - plan.rootBase, plan.goalFollow - plan.rootFollow, plan.reach,
            endEffector.positionWeight, pull};
}

float ShortfallAtRest(const LimbPlan& plan, const TrunkMotion& trunk) {
    return plan.RootToGoalAt(trunk.rest).magnitude() - plan.reach;
}

// A limb's pull says how much of its shortfall the body gives up to it. The bent spine has given some
// already; the drag of the hips gives the rest, so that the hand misses its target by no more than with a
// rigid trunk, however much of the way the spine has come.
float DragPull(float pull, float rigidShortfall, float bentShortfall) {
    if (rigidShortfall <= 0.0f || bentShortfall <= 0.0f || pull >= 1.0f)
        return pull;
    return Mathf::Clamp(1.0f - (1.0f - pull) * rigidShortfall / bentShortfall, 0.0f, pull);
}

// A weighted hand that reaches its target with the trunk at rest; the bend must not take that away.
bool HoldsAtRest(const IkEffector& endEffector, const LimbPlan& plan, const TrunkMotion& trunk) {
    return endEffector.positionWeight > 0.0f && std::fabs(plan.goalFollow - plan.rootFollow) > kMinFollow &&
           plan.RootToGoalAt(trunk.rest).sqrMagnitude() <= plan.reach * plan.reach;
}

BipedBendBone BendBoneOf(BipedJoint joint) {
    return static_cast<BipedBendBone>(TrunkBend::BoneOf(joint));
}

// The trunk bone an arm hangs from on this skeleton: its clavicle, else the top of the spine.
BipedBendBone ArmCarrierBone(BipedLimb arm, BipedJointSet joints) {
    return BendBoneOf(static_cast<BipedJoint>(joints.ParentOf(Index(LimbJoints(arm).root))));
}

Carrier LimbCarrier(BipedLimb limb, BipedJointSet joints, const TrunkMotion& trunk, const TrunkBend& bend) {
    if (!IsArm(limb) || !bend.active())
        return {&trunk, nullptr};
    return {&trunk, &bend.Carrying(ArmCarrierBone(limb, joints))};
}

// What bends the trunk: every weighted hand that its pull would drag the trunk for, and the head effector.
int CollectBendPulls(const BipedIkSolver& ik, const Pose& animated, const TrunkMotion& trunk,
                     const std::array<LimbPlan, kBipedLimbCount>& plans,
                     std::array<BendPull, kMaxBendPulls>& pulls) {
    int count = 0;
    for (BipedLimb arm : {BipedLimb::LeftArm, BipedLimb::RightArm}) {
        const LimbPlan& plan = plans[Index(arm)];
        const float pull = ik.chain(arm).pull;
        if (ik.effector(EndEffector(arm)).positionWeight <= 0.0f || pull <= 0.0f ||
            plan.rootFollow - plan.goalFollow <= kMinFollow)
            continue;
        Vector3 toGoal = plan.RootToGoalAt(trunk.rest);
        float distance = toGoal.magnitude();
        if (distance <= plan.reach)
            continue;
        Vector3 root = trunk.AtRest(animated[Index(LimbJoints(arm).root)].position);
        pulls[count++] = {root, toGoal * (pull * (distance - plan.reach) / distance),
                          BendBoneOf(Clavicle(arm))};
    }
    const IkEffector& head = ik.effector(BipedEffector::Head);
    if (head.positionWeight > 0.0f) {
        Vector3 place = trunk.AtRest(animated[Index(BipedJoint::Head)].position);
        pulls[count++] = {place, (head.position - place) * head.positionWeight, BipedBendBone::Neck};
    }
    return count;
}

// Steps of the search for how far the spine may bend when a holding hand would lose its target.
constexpr int kHoldSteps = 3;

// How far the farthest holding hand's target lies beyond its reach, as a part of the reach squared: above 0
// it is lost.
float HoldingExcess(std::span<const BipedLimb> holding, const std::array<LimbPlan, kBipedLimbCount>& plans,
                    const TrunkMotion& trunk) {
    float excess = -1.0f;
    for (BipedLimb arm : holding) {
        const LimbPlan& plan = plans[Index(arm)];
        float reach = std::max(plan.reach * plan.reach, 1e-12f);
        excess = std::max(excess, (plan.RootToGoalAt(trunk.rest).sqrMagnitude() - reach) / reach);
    }
    return excess;
}

// Takes back as little of the spine's bend as keeps every holding hand within reach. Each of them reaches
// with the spine unbent (their own clavicles do not turn: only an over-reaching hand turns its clavicle), so
// the part of the bend where the first of them just reaches is searched between none and all of it, by
// false position (the Illinois way), always keeping the last part at which they all reach.
void KeepHoldingHands(const BipedIkSolver& ik, BipedJointSet joints, const Pose& animated,
                      const TrunkMotion& trunk, const std::array<LimbPlan, kBipedLimbCount>& rigidPlans,
                      TrunkBend& bend) {
    std::array<BipedLimb, 2> holding{};
    int holdingCount = 0;
    for (BipedLimb arm : {BipedLimb::LeftArm, BipedLimb::RightArm})
        if (HoldsAtRest(ik.effector(EndEffector(arm)), rigidPlans[Index(arm)], trunk))
            holding[holdingCount++] = arm;
    if (holdingCount == 0)
        return;
    const std::span<const BipedLimb> holders(holding.data(), holdingCount);
    auto excessNow = [&] {
        std::array<LimbPlan, kBipedLimbCount> plans = rigidPlans;
        for (BipedLimb arm : holders)
            plans[Index(arm)] = PlanLimb(ik, arm, animated, LimbCarrier(arm, joints, trunk, bend));
        return HoldingExcess(holders, plans, trunk);
    };
    float high = 1.0f;
    float highExcess = excessNow();
    if (highExcess <= 0.0f)
        return;
    float low = 0.0f;
    float lowExcess = HoldingExcess(holders, rigidPlans, trunk);
    int replaced = 0;  // which end the last step moved: -1 low, +1 high
    for (int step = 0; step < kHoldSteps; ++step) {
        float part = (low * highExcess - high * lowExcess) / (highExcess - lowExcess);
        part = Mathf::Clamp(part, low + 1e-4f * (high - low), high - 1e-4f * (high - low));
        bend.Compose(part, false);
        float excess = excessNow();
        if (excess <= 0.0f) {
            low = part;
            lowExcess = excess;
            if (replaced == -1)
                highExcess *= 0.5f;
            replaced = -1;
        } else {
            high = part;
            highExcess = excess;
            if (replaced == +1)
                lowExcess *= 0.5f;
            replaced = +1;
        }
    }
    bend.Compose(low);
}

// A shoulder effector's rotation weight turns the clavicle toward its rotation, carrying the arm along.
void TurnClavicles(const BipedIkSolver& ik, BipedJointSet joints, const Pose& animated,
                   const TrunkMotion& trunk, TrunkBend& bend) {
    for (BipedLimb arm : {BipedLimb::LeftArm, BipedLimb::RightArm}) {
        const IkEffector& shoulder = ik.effector(RootEffector(arm));
        if (shoulder.rotationWeight <= 0.0f || !joints.Has(Clavicle(arm)))
            continue;
        const BipedBendBone bone = BendBoneOf(Clavicle(arm));
        Quaternion current =
            (bend.Carrying(bone).rotation * trunk.Turned(animated[Index(Clavicle(arm))].rotation))
                .normalized();
        Quaternion wanted = Quaternion::Slerp(current, shoulder.rotation, shoulder.rotationWeight);
        bend.TurnTopBone(bone, wanted * Quaternion::Inverse(current));
    }
}

TrunkBend BendTrunk(const BipedIkSolver& ik, BipedJointSet joints, const Pose& animated,
                    const TrunkMotion& trunk, const std::array<LimbPlan, kBipedLimbCount>& rigidPlans) {
    std::array<BendPull, kMaxBendPulls> pulls{};
    const int pullCount = CollectBendPulls(ik, animated, trunk, rigidPlans, pulls);
    std::array<Vector3, kBipedBendBoneCount> rest{};
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone) {
        const BipedJoint joint = BendJoint(static_cast<BipedBendBone>(bone));
        if (joints.Has(joint))
            rest[bone] = trunk.AtRest(animated[Index(joint)].position);
    }
    TrunkBend bend;
    bend.Plan(ik.bends, joints, rest, std::span<const BendPull>(pulls.data(), pullCount));
    if (bend.planned())
        KeepHoldingHands(ik, joints, animated, trunk, rigidPlans, bend);
    TurnClavicles(ik, joints, animated, trunk, bend);
    return bend;
}

void MoveTrunk(const Pose& animated, BipedJointSet joints, const TrunkMotion& trunk, const TrunkBend& bend,
               Pose& solved) {
    for (BipedJoint joint : kTrunkJoints) {
        if (!joints.Has(joint))
            continue;
        const JointPose& pose = animated[Index(joint)];
        if (!bend.active()) {
            solved[Index(joint)] = trunk.Moved() ? Carrier{&trunk}.Carried(pose) : pose;
            continue;
        }
        // A joint goes where the bone it hangs from carries it, and turns with its own bone.
        const int parent = joints.ParentOf(Index(joint));
        const RigidTurn* hangsFrom =
            parent < 0 ? nullptr : &bend.Carrying(BendBoneOf(static_cast<BipedJoint>(parent)));
        const int own = TrunkBend::BoneOf(joint);
        const RigidTurn* turnsWith = own >= 0 ? &bend.Carrying(static_cast<BipedBendBone>(own)) : hangsFrom;
        solved[Index(joint)] = {Carrier{&trunk, hangsFrom}.Carried(pose.position),
                                Carrier{&trunk, turnsWith}.Carried(pose.rotation)};
    }
}

void CarryLimb(BipedLimbJoints joints, const Pose& animated, const Carrier& carrier, Pose& solved) {
    for (BipedJoint joint : {joints.root, joints.mid, joints.end})
        solved[Index(joint)] =
            carrier.Moved() ? carrier.Carried(animated[Index(joint)]) : animated[Index(joint)];
}

LimbPose Gather(BipedLimbJoints joints, const Pose& pose) {
    return {pose[Index(joints.root)], pose[Index(joints.mid)], pose[Index(joints.end)]};
}

void Scatter(BipedLimbJoints joints, const LimbPose& limb, Pose& pose) {
    pose[Index(joints.root)] = limb.root;
    pose[Index(joints.mid)] = limb.mid;
    pose[Index(joints.end)] = limb.end;
}

void SolveOneLimb(const BipedIkSolver& ik, BipedLimb limb, const LimbPlan& plan, const Pose& animated,
                  const Carrier& carrier, Pose& solved) {
    const BipedLimbJoints joints = LimbJoints(limb);
    if (plan.ridesAlong && (plan.endRidesWithTrunk || !carrier.Moved())) {
        CarryLimb(joints, animated, carrier, solved);
    } else {
        LimbSolveInput in;
        in.root = animated[Index(joints.root)];
        in.mid = animated[Index(joints.mid)];
        in.end = animated[Index(joints.end)];
        in.trunkTurn = carrier.Turn();
        in.bendHint = animated[Index(BipedJoint::Pelvis)].rotation * ik.chain(limb).bendHint;
        in.rootPosition = plan.rootBase + carrier.trunk->shift * plan.rootFollow;
        in.goal = plan.goalBase + carrier.trunk->shift * plan.goalFollow;
        Scatter(joints, SolveLimb(in), solved);
    }
    const IkEffector& rootEffector = ik.effector(RootEffector(limb));
    if (!IsArm(limb) && rootEffector.rotationWeight > 0.0f) {
        LimbPose pose = Gather(joints, solved);
        TurnAtRoot(pose, rootEffector.rotation, rootEffector.rotationWeight,
                   ik.effector(EndEffector(limb)).positionWeight > 0.0f);
        Scatter(joints, pose, solved);
    }
    const IkEffector& endEffector = ik.effector(EndEffector(limb));
    if (endEffector.rotationWeight > 0.0f) {
        Quaternion& rotation = solved[Index(joints.end)].rotation;
        rotation = Quaternion::Slerp(rotation, endEffector.rotation, endEffector.rotationWeight);
    }
}

void TurnHead(const IkEffector& head, Pose& solved) {
    if (head.rotationWeight <= 0.0f)
        return;
    Quaternion& rotation = solved[Index(BipedJoint::Head)].rotation;
    rotation = Quaternion::Slerp(rotation, head.rotation, head.rotationWeight);
}

void Solve(const BipedIkSolver& ik, BipedJointSet joints, const Pose& animated, Pose& solved) {
    TrunkMotion trunk =
        BodyEffectorMotion(ik.effector(BipedEffector::Body), animated[Index(BipedJoint::Pelvis)]);
    std::array<LimbPlan, kBipedLimbCount> plans;
    for (int i = 0; i < kBipedLimbCount; ++i)
        plans[i] = PlanLimb(ik, static_cast<BipedLimb>(i), animated, Carrier{&trunk});
    const TrunkBend bend = BendTrunk(ik, joints, animated, trunk, plans);
    std::array<float, kBipedLimbCount> pulls;
    for (int i = 0; i < kBipedLimbCount; ++i)
        pulls[i] = ik.chains[i].pull;
    if (bend.active()) {
        for (BipedLimb arm : {BipedLimb::LeftArm, BipedLimb::RightArm}) {
            LimbPlan& plan = plans[Index(arm)];
            const float rigidShortfall = ShortfallAtRest(plan, trunk);
            plan = PlanLimb(ik, arm, animated, LimbCarrier(arm, joints, trunk, bend));
            pulls[Index(arm)] = DragPull(pulls[Index(arm)], rigidShortfall, ShortfallAtRest(plan, trunk));
        }
    }
    std::array<LimbReach, kBipedLimbCount> reaches;
    for (int i = 0; i < kBipedLimbCount; ++i)
        reaches[i] = ReachOf(plans[i], ik.effector(EndEffector(static_cast<BipedLimb>(i))), pulls[i]);
    trunk.shift = SolveBodyDrag(reaches, trunk.rest, ik.iterations);
    MoveTrunk(animated, joints, trunk, bend, solved);
    TurnHead(ik.effector(BipedEffector::Head), solved);
    for (int i = 0; i < kBipedLimbCount; ++i) {
        const auto limb = static_cast<BipedLimb>(i);
        SolveOneLimb(ik, limb, plans[i], animated, LimbCarrier(limb, joints, trunk, bend), solved);
    }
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
        Solve(*solver, joints, animated, solved);
    std::copy(solved.begin(), solved.end(), solvedPose.begin());
}

}  // namespace engine
