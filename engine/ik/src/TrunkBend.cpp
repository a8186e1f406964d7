#include "TrunkBend.h"

#include <cmath>

namespace engine {
namespace {

bool IsSpineBone(int bone) {
    return bone <= Index(BipedBendBone::UpperChest);
}

bool InChain(int bone, const BendPull& pull) {
    return IsSpineBone(bone) || bone == Index(pull.top);
}

// The turn that swings `from` onto `to`, as axis times angle in degrees; none when either is too short or
// they are parallel.
Vector3 SwingVector(Vector3 from, Vector3 to) {
    Vector3 cross = Vector3::Cross(from, to);
    float sine = cross.magnitude();
    if (sine < 1e-9f)
        return {};
    float angle = std::atan2(sine, Vector3::Dot(from, to)) * Mathf::Rad2Deg;
    return cross * (angle / sine);
}

// The turn about `vector` by its length in degrees.
Quaternion TurnOf(Vector3 vector) {
    float angle = vector.magnitude();
    if (angle <= 0.0f)
        return Quaternion::identity();
    return Quaternion::AngleAxis(angle, vector * (1.0f / angle));
}

// A turn as axis times angle in degrees, the short way round.
Vector3 RotationVectorOf(Quaternion turn) {
    if (turn.w < 0.0f)
        turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    Vector3 axis{turn.x, turn.y, turn.z};
    float sine = axis.magnitude();
    if (sine < 1e-9f)
        return {};
    return axis * (2.0f * std::atan2(sine, turn.w) * Mathf::Rad2Deg / sine);
}

// The turn that swings `from` onto `to` the short way; none when either is too short or they point apart.
Quaternion ShortestArc(Vector3 from, Vector3 to) {
    Vector3 cross = Vector3::Cross(from, to);
    float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    Quaternion arc{cross.x, cross.y, cross.z, lengths + Vector3::Dot(from, to)};
    if (arc.w < 1e-9f || cross.sqrMagnitude() < 1e-18f)
        return Quaternion::identity();
    return arc.normalized();
}

// The mean of several pulls' swings, taken over their axes times angles.
Quaternion MeanSwing(const std::array<Vector3, kMaxBendPulls>& from,
                     const std::array<Vector3, kMaxBendPulls>& to, int count) {
    Vector3 sum;
    for (int k = 0; k < count; ++k)
        sum += SwingVector(from[k], to[k]);
    return TurnOf(sum * (1.0f / count));
}

// `turn` (short way round, unit) cut back to at most `limit` degrees about its own axis.
Quaternion Limited(Quaternion turn, float limit) {
    if (turn.w < 0.0f)
        turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    const float halfLimit = 0.5f * limit * Mathf::Deg2Rad;
    const float cosine = std::cos(halfLimit);
    if (turn.w >= cosine)
        return turn;
    Vector3 axis{turn.x, turn.y, turn.z};
    float sine = axis.magnitude();
    if (sine < 1e-9f)
        return Quaternion::identity();
    axis = axis * (std::sin(halfLimit) / sine);
    return {axis.x, axis.y, axis.z, cosine};
}

constexpr int kBendRounds = 2;

}  // namespace

// Products of a handful of unit turns stay unit to float precision; whoever hands a rotation on normalises
// it.
RigidTurn RigidTurn::ThenTurnAbout(Vector3 pivot, Quaternion turn) const {
    return {turn * rotation, turn * (offset - pivot) + pivot};
}

int TrunkBend::BoneOf(BipedJoint joint) {
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone)
        if (BendJoint(static_cast<BipedBendBone>(bone)) == joint)
            return bone;
    return -1;
}

Vector3 TrunkBend::JointPlace(BipedBendBone bone) const {
    int parent = parents_[Index(bone)];
    return parent < 0 ? rest_[Index(bone)] : motions_[parent].Apply(rest_[Index(bone)]);
}

void TrunkBend::Plan(std::span<const IkBend, kBipedBendBoneCount> bends, BipedJointSet joints,
                     const std::array<Vector3, kBipedBendBoneCount>& rest, std::span<const BendPull> pulls) {
    joints_ = joints;
    rest_ = rest;
    turns_ = {};
    motions_ = {};
    planned_ = false;
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone) {
        const BipedJoint joint = BendJoint(static_cast<BipedBendBone>(bone));
        int parent = joints_.ParentOf(Index(joint));
        parents_[bone] = parent < 0 ? -1 : BoneOf(static_cast<BipedJoint>(parent));
        flexibility_[bone] = joints_.Has(joint) ? std::max(0.0f, 1.0f - bends[bone].stiffness) : 0.0f;
        pulled_[bone] = false;
        for (const BendPull& pull : pulls)
            pulled_[bone] = pulled_[bone] || InChain(bone, pull);
    }
    keepHeadBearing_ = true;
    for (const BendPull& pull : pulls)
        keepHeadBearing_ = keepHeadBearing_ && pull.top != BipedBendBone::Neck;
    neckLimit_ = bends[Index(BipedBendBone::Neck)].maxAngle;

    const std::array<Vector3, kMaxBendPulls> aims = Aims(pulls);
    // Two rounds up the chain: in the second the bones that still have room make up for what the first left.
    for (int round = 0; round < kBendRounds; ++round) {
        for (int bone = 0; bone < kBipedBendBoneCount; ++bone) {
            if (flexibility_[bone] <= 0.0f || !pulled_[bone])
                continue;
            const Quaternion swing = SwingOf(bone, pulls, aims);
            turns_[bone] = Limited((swing * turns_[bone]).normalized(), bends[bone].maxAngle);
            planned_ = planned_ || turns_[bone].w < 1.0f;
            ComposeFrom(bone, 1.0f, true, false);
        }
    }
    Compose(1.0f);
}

std::array<Vector3, kMaxBendPulls> TrunkBend::Aims(std::span<const BendPull> pulls) const {
    // Each pull's chain moves its end by as much of the pull as it yields: a chain gives way unless each of
    // its bones holds firm, so it yields all but the product of their stiffnesses.
    std::array<Vector3, kMaxBendPulls> aims{};
    for (size_t k = 0; k < pulls.size(); ++k) {
        float firm = 1.0f;
        for (int bone = 0; bone < kBipedBendBoneCount; ++bone)
            if (InChain(bone, pulls[k]))
                firm *= 1.0f - flexibility_[bone];
        aims[k] = pulls[k].end + pulls[k].move * (1.0f - firm);
    }
    return aims;
}

Quaternion TrunkBend::SwingOf(int bone, std::span<const BendPull> pulls,
                              const std::array<Vector3, kMaxBendPulls>& aims) const {
    std::array<Vector3, kBipedBendBoneCount> places;
    for (int other = bone; other < kBipedBendBoneCount; ++other)
        if (pulled_[other])
            places[other] = JointPlace(static_cast<BipedBendBone>(other));
    const Vector3 pivot = places[bone];
    // Each pull's swing of the lever from the pivot: from where the end is to where this bone should take it.
    std::array<Vector3, kMaxBendPulls> from{};
    std::array<Vector3, kMaxBendPulls> to{};
    int count = 0;
    for (size_t k = 0; k < pulls.size(); ++k) {
        if (!InChain(bone, pulls[k]))
            continue;
        // The end's aim stays where it was set; the turns so far have brought the end nearer.
        const Vector3 end = motions_[EndBone(pulls[k])].Apply(pulls[k].end);
        const Vector3 toAim = aims[k] - end;
        // Going up the chain, each bone takes its part of what is still missing, by how supple it is and how
        // well its turn carries the end toward the aim, against the bones above it: a bone whose lever points
        // at the aim leaves the work to those that can swing the end there.
        auto leverage = [&](int other) {
            return flexibility_[other] * Vector3::Cross(end - places[other], toAim).magnitude();
        };
        float all = 0.0f;
        for (int other = bone; other < kBipedBendBoneCount; ++other)
            if (InChain(other, pulls[k]) && flexibility_[other] > 0.0f)
                all += leverage(other);
        if (all <= 0.0f)
            continue;
        from[count] = end - pivot;
        to[count] = end + toAim * (leverage(bone) / all) - pivot;
        ++count;
    }
    if (count == 0)
        return Quaternion::identity();
    return count == 1 ? ShortestArc(from[0], to[0]) : MeanSwing(from, to, count);
}

int TrunkBend::EndBone(const BendPull& pull) const {
    return joints_.Has(BendJoint(pull.top)) ? Index(pull.top) : parents_[Index(pull.top)];
}

void TrunkBend::Compose(float spineAmount, bool withHead) {
    active_ = false;
    ComposeFrom(0, spineAmount, false, withHead);
}

void TrunkBend::ComposeFrom(int first, float spineAmount, bool pulledOnly, bool withHead) {
    for (int bone = first; bone < kBipedBendBoneCount; ++bone) {
        if (pulledOnly && !pulled_[bone])
            continue;
        const int parent = parents_[bone];
        const RigidTurn below = parent < 0 ? RigidTurn{} : motions_[parent];
        motions_[bone] = below;
        const float amount = IsSpineBone(bone) ? spineAmount : 1.0f;
        if (amount > 0.0f && turns_[bone].w < 1.0f) {
            // Part of a turn along the short way from none, without sines: any part keeps the axis.
            Quaternion turn = amount == 1.0f ? turns_[bone]
                                             : Quaternion::Lerp(Quaternion::identity(), turns_[bone], amount);
            motions_[bone] = below.ThenTurnAbout(below.Apply(rest_[bone]), turn);
            active_ = true;
        }
        // Without a head target of its own, the neck turns back against the spine bent under it, so that the
        // head keeps its bearing on what the body reaches for rather than nodding along.
        if (withHead && bone == Index(BipedBendBone::Neck) && keepHeadBearing_ &&
            joints_.Has(BipedJoint::Neck)) {
            Vector3 back = RotationVectorOf(Quaternion::Inverse(below.rotation)) * flexibility_[bone];
            if (back.sqrMagnitude() > 0.0f) {
                motions_[bone] = below.ThenTurnAbout(below.Apply(rest_[bone]),
                                                     TurnOf(Vector3::ClampMagnitude(back, neckLimit_)));
                active_ = true;
            }
        }
    }
}

void TrunkBend::TurnTopBone(BipedBendBone bone, Quaternion turn) {
    motions_[Index(bone)] = motions_[Index(bone)].ThenTurnAbout(JointPlace(bone), turn);
    active_ = true;
}

}  // namespace engine
