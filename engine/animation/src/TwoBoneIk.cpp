/*
 * Bends a two-segment limb so that its end reaches for a target, by placing the middle joint with
 * the law of cosines. The result is two rotations in the space of the job's positions: midDelta is
 * worked out on the limb as rootDelta leaves it, so rootDelta has to be applied first.
 */
#include "engine/animation/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-5f;

// A unit vector at right angles to axis, as close to preferred as possible.
Vector3 PerpendicularTo(Vector3 axis, Vector3 preferred, Vector3 fallback) {
    Vector3 off = Vector3::ProjectOnPlane(preferred, axis);
    if (off.magnitude() > kTiny)
        return off.normalized();
    off = Vector3::ProjectOnPlane(fallback, axis);
    if (off.magnitude() > kTiny)
        return off.normalized();
    // Both candidates lie along the axis, so any perpendicular will do; up takes over when the
    // axis itself runs along right.
    off = Vector3::Cross(axis, Vector3::right());
    if (off.magnitude() <= kTiny)
        off = Vector3::Cross(axis, Vector3::up());
    return off.normalized();
}

}  // namespace

TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkJob& job) {
    TwoBoneIkResult result{Quaternion::identity(), Quaternion::identity()};
    float upper = Vector3::Distance(job.root, job.mid);
    float lower = Vector3::Distance(job.mid, job.end);
    // Besides having no direction to turn, a segment this short would put the limits of the clamp
    // below in the wrong order.
    if (upper <= kTiny || lower <= kTiny)
        return result;

    Vector3 toTarget = job.target - job.root;
    float reach = toTarget.magnitude();
    Vector3 axis = reach > kTiny ? toTarget / reach : (job.end - job.root).normalized();
    if (axis.magnitude() <= kTiny)
        return result;
    // Keep the triangle proper: never fully straight or folded, so the bend plane survives.
    float distance = std::clamp(reach, std::fabs(upper - lower) + kTiny, upper + lower - kTiny);

    Vector3 currentBend = job.mid - job.root;
    Vector3 hintBend = job.hint - job.root;
    float hintWeight = std::clamp(job.hintWeight, 0.0f, 1.0f);
    // Normalizing both directions first keeps the hint's distance from affecting the blend.
    Vector3 wanted = Vector3::LerpUnclamped(currentBend.normalized(), hintBend.normalized(), hintWeight);
    Vector3 bend = PerpendicularTo(axis, wanted, currentBend);

    // Cosine of the angle at the root. With both segments 1 long and the target 1 away it is (1 +
    // 1 - 1) / 2 = 0.5, so the upper segment leaves the axis by 60 degrees.
    float cosRoot = std::clamp(
        (upper * upper + distance * distance - lower * lower) / (2.0f * upper * distance), -1.0f, 1.0f);
    float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    Vector3 midWanted = job.root + (axis * cosRoot + bend * sinRoot) * upper;

    result.rootDelta = Quaternion::FromToRotation(currentBend, midWanted - job.root);
    Vector3 midMoved = job.root + result.rootDelta * (job.mid - job.root);
    Vector3 endMoved = job.root + result.rootDelta * (job.end - job.root);
    Vector3 endWanted = job.root + axis * std::min(reach, upper + lower);
    // A target on the root gives no direction, so the end goes along the limb's current direction
    // instead.
    if (reach <= kTiny)
        endWanted = job.root + axis * distance;
    result.midDelta = Quaternion::FromToRotation(endMoved - midMoved, endWanted - midMoved);
    return result;
}

}  // namespace engine
