#include "BodyDrag.h"

#include <cmath>

namespace engine {
namespace {

// Below this the trunk's shift no longer changes what the limb can reach.
constexpr float kMinFollow = 1e-6f;

bool DependsOnTrunk(const LimbReach& limb) {
    return limb.weight > 0.0f && std::fabs(limb.follow) > kMinFollow;
}

Vector3 RootToGoal(const LimbReach& limb, Vector3 shift) {
    return limb.offset + limb.follow * shift;
}

bool Reaches(const LimbReach& limb, Vector3 shift) {
    return RootToGoal(limb, shift).sqrMagnitude() <= limb.length * limb.length;
}

// The further shift after which the limb just reaches its goal; zero when it already does.
Vector3 MissingShift(const LimbReach& limb, Vector3 shift) {
    Vector3 toGoal = RootToGoal(limb, shift);
    float distance = toGoal.magnitude();
    if (distance <= limb.length)
        return {};
    return toGoal * (-(distance - limb.length) / (limb.follow * distance));
}

// The shifts of the trunk at which a limb reaches its goal form a ball.
struct ReachBall {
    Vector3 centre;
    float radius = 0.0f;
};

ReachBall BallOf(const LimbReach& limb) {
    return {limb.offset * (-1.0f / limb.follow), limb.length / std::fabs(limb.follow)};
}

Vector3 NearestInside(const ReachBall& ball, Vector3 shift) {
    Vector3 fromCentre = shift - ball.centre;
    float distance = fromCentre.magnitude();
    if (distance <= ball.radius)
        return shift;
    return ball.centre + fromCentre * (ball.radius / distance);
}

// Largest fraction of the way from `from` (inside the ball) to `to` that stays inside.
float FractionInside(const ReachBall& ball, Vector3 from, Vector3 to) {
    if ((to - ball.centre).sqrMagnitude() <= ball.radius * ball.radius)
        return 1.0f;
    Vector3 f = from - ball.centre;
    Vector3 d = to - from;
    float dd = Vector3::Dot(d, d);
    if (dd < 1e-20f)
        return 0.0f;
    float fd = Vector3::Dot(f, d);
    float outside = Vector3::Dot(f, f) - ball.radius * ball.radius;
    float root = std::sqrt(std::max(0.0f, fd * fd - dd * outside));
    return Mathf::Clamp01((-fd + root) / dd);
}

struct DragParties {
    std::array<const LimbReach*, kBipedLimbCount> pulling{};
    std::array<ReachBall, kBipedLimbCount> holding{};
    int pullingCount = 0;
    int holdingCount = 0;
    float totalPull = 0.0f;
};

DragParties SortParties(const std::array<LimbReach, kBipedLimbCount>& limbs, Vector3 rest) {
    DragParties parties;
    for (const LimbReach& limb : limbs) {
        if (!DependsOnTrunk(limb))
            continue;
        if (Reaches(limb, rest)) {
            parties.holding[parties.holdingCount++] = BallOf(limb);
        } else if (limb.pull > 0.0f) {
            parties.pulling[parties.pullingCount++] = &limb;
            parties.totalPull += limb.pull;
        }
    }
    return parties;
}

// Each pulling limb votes for the shift at which it would reach, weighted by its pull; what is left of a
// total pull below 1 votes for staying at rest.
Vector3 PullStep(const DragParties& parties, Vector3 rest, Vector3 shift) {
    float stay = std::max(0.0f, 1.0f - parties.totalPull);
    Vector3 sum = rest * stay;
    for (int i = 0; i < parties.pullingCount; ++i) {
        const LimbReach& limb = *parties.pulling[i];
        sum += (shift + MissingShift(limb, shift)) * limb.pull;
    }
    return sum / (stay + parties.totalPull);
}

}  // namespace

Vector3 SolveBodyDrag(const std::array<LimbReach, kBipedLimbCount>& limbs, Vector3 rest, int iterations) {
    DragParties parties = SortParties(limbs, rest);
    if (parties.pullingCount == 0)
        return rest;
    Vector3 shift = rest;
    for (int i = 0; i < iterations; ++i) {
        shift = PullStep(parties, rest, shift);
        for (int h = 0; h < parties.holdingCount; ++h)
            shift = NearestInside(parties.holding[h], shift);
    }
    // Projecting onto one ball after another can leave the shift just outside an earlier one. Every holding
    // limb reaches at rest, so backing off toward rest until all are inside keeps every one of them reaching.
    float fraction = 1.0f;
    for (int h = 0; h < parties.holdingCount; ++h)
        fraction = std::min(fraction, FractionInside(parties.holding[h], rest, shift));
    return rest + (shift - rest) * fraction;
}

}  // namespace engine
