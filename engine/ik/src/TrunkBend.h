#pragma once

#include <array>
#include <span>

#include "engine/ik/BipedJoint.h"
#include "engine/ik/IkBend.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rigid motion x -> rotation * x + offset: the turns of a trunk bone and of every bone below it, which
// carry whatever rides on that bone.
struct RigidTurn {
    Quaternion rotation;
    Vector3 offset;

    Vector3 Apply(Vector3 p) const { return rotation * p + offset; }
    // This motion followed by `turn` about `pivot`.
    RigidTurn ThenTurnAbout(Vector3 pivot, Quaternion turn) const;
};

// One pull that bends the trunk: `end` (an arm's root, or the head) should move by `move`. Each bone of the
// chain from the pelvis up to `top` (the arm's clavicle, or the neck) takes its share.
struct BendPull {
    Vector3 end;
    Vector3 move;
    // How much this pull counts against the others on the same bones (a limb's pull).
    float weight = 0.0f;
    BipedBendBone top = BipedBendBone::Neck;
};

inline constexpr int kMaxBendPulls = 3;

// The bend of the trunk, worked out where the body effector has put the trunk (its rest place). The spine
// bones are turned from the pelvis up, each about its joint where the bones below have carried it, by the
// share of each pull its flexibility gives it, clamped to its limit.
class TrunkBend {
public:
    // `rest` holds the place of every bend bone's joint (missing bones are skipped). Plans the full bend;
    // Compose then builds the motions for some part of it.
    void Plan(std::span<const IkBend, kBipedBendBoneCount> bends, BipedJointSet joints,
              const std::array<Vector3, kBipedBendBoneCount>& rest, std::span<const BendPull> pulls);
    bool planned() const { return planned_; }

    // The motions for `spineAmount` (0 to 1) of the planned bend of the spine bones, which every limb rides
    // on, every one of their turns scaled alike; the top bones (clavicles and neck) carry only their own
    // limb and keep their full turn.
    void Compose(float spineAmount);
    // Turns a top bone (a clavicle or the neck) further by `turn` about its joint.
    void TurnTopBone(BipedBendBone bone, Quaternion turn);

    // Whether any bone turns; a trunk that does not is carried rigidly.
    bool active() const { return active_; }
    // The motion of everything riding on `bone`, in the rest frame.
    const RigidTurn& Carrying(BipedBendBone bone) const { return motions_[Index(bone)]; }
    // Where `bone`'s joint goes: carried by the bone it hangs from.
    Vector3 JointPlace(BipedBendBone bone) const;

    // The bend bone a joint's bone is, or -1 for the head and the limbs.
    static int BoneOf(BipedJoint joint);

private:
    int ParentBone(int bone) const;

    BipedJointSet joints_ = BipedJointSet::All();
    std::array<Vector3, kBipedBendBoneCount> rest_{};
    // Each bone's planned turn as axis times angle in degrees, in the rest frame.
    std::array<Vector3, kBipedBendBoneCount> turns_{};
    std::array<RigidTurn, kBipedBendBoneCount> motions_{};
    bool planned_ = false;
    bool active_ = false;
};

}  // namespace engine
