#include "TrunkBend.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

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

Quaternion TurnOf(Vector3 vector, float amount) {
    float angle = vector.magnitude();
    return Quaternion::AngleAxis(angle * amount, vector * (1.0f / angle));
}

}  // namespace

RigidTurn RigidTurn::ThenTurnAbout(Vector3 pivot, Quaternion turn) const {
    return {(turn * rotation).normalized(), turn * (offset - pivot) + pivot};
}

int TrunkBend::BoneOf(BipedJoint joint) {
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone)
        if (BendJoint(static_cast<BipedBendBone>(bone)) == joint)
            return bone;
    return -1;
}

int TrunkBend::ParentBone(int bone) const {
    int parent = joints_.ParentOf(Index(BendJoint(static_cast<BipedBendBone>(bone))));
    return parent < 0 ? -1 : BoneOf(static_cast<BipedJoint>(parent));
}

Vector3 TrunkBend::JointPlace(BipedBendBone bone) const {
    int parent = ParentBone(Index(bone));
    return parent < 0 ? rest_[Index(bone)] : motions_[parent].Apply(rest_[Index(bone)]);
}

void TrunkBend::Plan(std::span<const IkBend, kBipedBendBoneCount> bends, BipedJointSet joints,
                     const std::array<Vector3, kBipedBendBoneCount>& rest, std::span<const BendPull> pulls) {
    joints_ = joints;
    rest_ = rest;
    turns_ = {};
    // How many bones each pull's chain has on this skeleton: the chain's flexibility is shared among them.
    std::array<int, kMaxBendPulls> chainLength{};
    for (size_t k = 0; k < pulls.size(); ++k)
        for (int bone = 0; bone < kBipedBendBoneCount; ++bone)
            if (InChain(bone, pulls[k]) && joints_.Has(BendJoint(static_cast<BipedBendBone>(bone))))
                ++chainLength[k];

    planned_ = false;
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone) {
        const int parent = ParentBone(bone);
        const RigidTurn below = parent < 0 ? RigidTurn{} : motions_[parent];
        motions_[bone] = below;
        const float flexibility = 1.0f - bends[bone].stiffness;
        if (!joints_.Has(BendJoint(static_cast<BipedBendBone>(bone))) || flexibility <= 0.0f)
            continue;
        const Vector3 pivot = below.Apply(rest_[bone]);
        Vector3 sum;
        float total = 0.0f;
        for (size_t k = 0; k < pulls.size(); ++k) {
            const BendPull& pull = pulls[k];
            if (!InChain(bone, pull))
                continue;
            // The end's goal stays where it was asked for; the bones below have already brought it nearer.
            Vector3 end = below.Apply(pull.end);
            Vector3 toGoal = pull.end + pull.move - end;
            float distance = toGoal.magnitude();
            if (distance < kTiny)
                continue;
            float step = std::min(distance, pull.move.magnitude() * flexibility / chainLength[k]);
            Vector3 aim = end + toGoal * (step / distance);
            sum += SwingVector(end - pivot, aim - pivot) * pull.weight;
            total += pull.weight;
        }
        Vector3 turn = sum * (1.0f / std::max(1.0f, total));
        turn = Vector3::ClampMagnitude(turn, bends[bone].maxAngle);
        if (turn.sqrMagnitude() <= 0.0f)
            continue;
        turns_[bone] = turn;
        motions_[bone] = below.ThenTurnAbout(pivot, TurnOf(turn, 1.0f));
        planned_ = true;
    }
    Compose(1.0f);
}

void TrunkBend::Compose(float spineAmount) {
    active_ = false;
    for (int bone = 0; bone < kBipedBendBoneCount; ++bone) {
        const int parent = ParentBone(bone);
        const RigidTurn below = parent < 0 ? RigidTurn{} : motions_[parent];
        motions_[bone] = below;
        const float amount = IsSpineBone(bone) ? spineAmount : 1.0f;
        if (amount <= 0.0f || turns_[bone].sqrMagnitude() <= 0.0f)
            continue;
        motions_[bone] = below.ThenTurnAbout(below.Apply(rest_[bone]), TurnOf(turns_[bone], amount));
        active_ = true;
    }
}

void TrunkBend::TurnTopBone(BipedBendBone bone, Quaternion turn) {
    motions_[Index(bone)] = motions_[Index(bone)].ThenTurnAbout(JointPlace(bone), turn);
    active_ = true;
}

}  // namespace engine
