#include "LimbSolve.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;
// The most a knee or elbow folds, from straight: a human joint stops short of closing flat.
constexpr float kMaxHingeBend = 150.0f;

Vector3 PerpendicularPart(Vector3 v, Vector3 unitAxis) {
    return v - unitAxis * Vector3::Dot(v, unitAxis);
}

Vector3 AnyPerpendicular(Vector3 unit) {
    Vector3 side = Vector3::Cross(unit, Vector3::right());
    if (side.sqrMagnitude() < 1e-6f)
        side = Vector3::Cross(unit, Vector3::forward());
    return side.normalized();
}

Vector3 DirectionOr(Vector3 v, Vector3 fallback) {
    Vector3 unit = v.normalized();
    return unit.sqrMagnitude() > 0.0f ? unit : fallback;
}

// The limb's bend: `axis` from root to end, `side` the way the middle joint sticks out, `hinge` the axis
// the middle joint turns around.
struct BendFrame {
    Vector3 axis;
    Vector3 side;
    Vector3 hinge;
};

BendFrame AnimatedBend(const LimbSolveInput& in, float upperLength) {
    Vector3 rootToMid = in.mid.position - in.root.position;
    Vector3 axis = DirectionOr(in.end.position - in.root.position, DirectionOr(rootToMid, Vector3::down()));
    // The hint only tips a limb that is straight to within a thousandth of its length, so any bend the
    // animation shows wins.
    Vector3 hintSide = PerpendicularPart(in.bendHint, axis).normalized();
    Vector3 side = PerpendicularPart(rootToMid, axis) + hintSide * (1e-3f * upperLength + 1e-4f);
    side = DirectionOr(side, AnyPerpendicular(axis));
    return {axis, side, Vector3::Cross(axis, side)};
}

// The animated bend, turned with the trunk and then swung onto the new root-to-goal direction so that the
// hinge stays as close to the animated hinge as possible: the joint never folds the other way.
BendFrame SolvedBend(const BendFrame& animated, Quaternion trunkTurn, Vector3 direction) {
    Vector3 axis = trunkTurn * animated.axis;
    Vector3 side = trunkTurn * animated.side;
    Vector3 hinge = trunkTurn * animated.hinge;
    Vector3 newSide = Vector3::Cross(hinge, direction);
    if (newSide.sqrMagnitude() < 1e-8f) {
        // The goal lies along the hinge itself; either side is as good, so swing the old one over.
        newSide = PerpendicularPart(Quaternion::FromToRotation(axis, direction) * side, direction);
    }
    newSide = DirectionOr(newSide, AnyPerpendicular(direction));
    return {direction, newSide, Vector3::Cross(direction, newSide)};
}

// The turn that carries a bone's animated direction and hinge onto its solved ones.
Quaternion BoneTurn(Vector3 oldBone, Vector3 oldHinge, Vector3 newBone, Vector3 newHinge) {
    return Quaternion::LookRotation(newBone, newHinge) *
           Quaternion::Inverse(Quaternion::LookRotation(oldBone, oldHinge));
}

struct TwoBonePlacement {
    Vector3 mid;
    Vector3 end;
};

TwoBonePlacement PlaceTwoBones(Vector3 root, Vector3 goal, Vector3 direction, Vector3 side, float upper,
                               float lower) {
    float distance = (goal - root).magnitude();
    // The nearest the end comes to the root is where the middle joint is folded all the way.
    const float folded =
        std::sqrt(std::max(0.0f, upper * upper + lower * lower +
                                     2.0f * upper * lower * std::cos(kMaxHingeBend * Mathf::Deg2Rad)));
    float reach = Mathf::Clamp(distance, std::max(std::fabs(upper - lower), folded), upper + lower);
    float cosine = 1.0f;
    if (upper > kTiny && reach > kTiny) {
        cosine = Mathf::Clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f,
                              1.0f);
    }
    float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    Vector3 mid = root + (direction * cosine + side * sine) * upper;
    // A reachable goal is taken as it is, so it is met to the last bit rather than through root + d * |d|.
    Vector3 end = reach == distance ? goal : root + direction * reach;
    return {mid, end};
}

}  // namespace

LimbPose SolveLimb(const LimbSolveInput& in) {
    Vector3 animatedUpper = in.mid.position - in.root.position;
    Vector3 animatedLower = in.end.position - in.mid.position;
    float upper = animatedUpper.magnitude();
    float lower = animatedLower.magnitude();

    BendFrame animated = AnimatedBend(in, upper);
    Vector3 toGoal = in.goal - in.rootPosition;
    Vector3 direction = DirectionOr(toGoal, in.trunkTurn * animated.axis);
    BendFrame solved = SolvedBend(animated, in.trunkTurn, direction);

    TwoBonePlacement placed = PlaceTwoBones(in.rootPosition, in.goal, direction, solved.side, upper, lower);
    // A bone of zero length has no direction of its own; it turns with the whole limb.
    Vector3 oldUpper = upper > kTiny ? animatedUpper : animated.axis;
    Vector3 oldLower = lower > kTiny ? animatedLower : animated.axis;
    Vector3 newUpper = upper > kTiny ? placed.mid - in.rootPosition : direction;
    Vector3 newLower = lower > kTiny ? placed.end - placed.mid : direction;
    Quaternion upperTurn = BoneTurn(oldUpper, animated.hinge, newUpper, solved.hinge);
    Quaternion lowerTurn = BoneTurn(oldLower, animated.hinge, newLower, solved.hinge);

    LimbPose out;
    out.root = {in.rootPosition, (upperTurn * in.root.rotation).normalized()};
    out.mid = {placed.mid, (lowerTurn * in.mid.rotation).normalized()};
    out.end = {placed.end, (lowerTurn * in.end.rotation).normalized()};
    return out;
}

void TurnAtRoot(LimbPose& pose, Quaternion rotation, float weight, bool endHeld) {
    const Vector3 root = pose.root.position;
    const Quaternion wanted = Quaternion::Slerp(pose.root.rotation, rotation, weight);
    Quaternion turn = (wanted * Quaternion::Inverse(pose.root.rotation)).normalized();
    if (endHeld) {
        Vector3 axis = (pose.end.position - root).normalized();
        Vector3 upper = pose.mid.position - root;
        Vector3 from = PerpendicularPart(upper, axis);
        Vector3 to = PerpendicularPart(turn * upper, axis);
        // A straight limb, or a wanted bend along the limb's own line: no side to swing toward.
        if (axis.sqrMagnitude() <= 0.0f || from.sqrMagnitude() < kTiny * kTiny ||
            to.sqrMagnitude() < kTiny * kTiny)
            return;
        turn = Quaternion::AngleAxis(Vector3::SignedAngle(from, to, axis), axis);
    }
    pose.mid.position = root + turn * (pose.mid.position - root);
    if (!endHeld)
        pose.end.position = root + turn * (pose.end.position - root);
    pose.root.rotation = endHeld ? (turn * pose.root.rotation).normalized() : wanted;
    pose.mid.rotation = (turn * pose.mid.rotation).normalized();
    pose.end.rotation = (turn * pose.end.rotation).normalized();
}

}  // namespace engine
