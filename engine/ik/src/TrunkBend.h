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

// One pull that bends the trunk: `end` (an arm's root, or the head) should move by `move`. The bones of the
// chain from the pelvis up to `top` (the arm's clavicle, or the neck) share the move by their flexibility;
// pulls on the same bone are averaged.
struct BendPull {
    Vector3 end;
    Vector3 move;
    BipedBendBone top = BipedBendBone::Neck;
};

inline constexpr int kMaxBendPulls = 3;

// The bend of the trunk, worked out where the body effector has put the trunk (its rest place). The spine
// bones are turned from the pelvis up, each about its joint where the bones below have carried it, by the
// share of each pull its flexibility gives it, clamped to its limit. Without a head effector the neck turns
// back against the bend below it, so that the head keeps its bearing.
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
    // Without the head, the neck is left as it hangs, for a quick look at where the arms go.
    void Compose(float spineAmount, bool withHead = true);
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
    // Where each pull's end should go.
    std::array<Vector3, kMaxBendPulls> Aims(std::span<const BendPull> pulls) const;
    // The further turn of `bone` the pulls ask for, the bones below it as they are now.
    Quaternion SwingOf(int bone, std::span<const BendPull> pulls,
                       const std::array<Vector3, kMaxBendPulls>& aims) const;
    // Composes the motions of `first` and the bones after it, which hang from those before; of the pulled
    // bones only, while planning.
    void ComposeFrom(int first, float spineAmount, bool pulledOnly, bool withHead);
    // The bone a pull's end rides on: its top bone, or the nearest below it the skeleton has.
    int EndBone(const BendPull& pull) const;

    BipedJointSet joints_ = BipedJointSet::All();
    // The bend bone each hangs from on this skeleton, or -1.
    std::array<int, kBipedBendBoneCount> parents_{-1, 0, 1, 2, 3, 3, 3};
    std::array<Vector3, kBipedBendBoneCount> rest_{};
    // Each bone's planned turn, in the rest frame, the short way round.
    std::array<Quaternion, kBipedBendBoneCount> turns_{};
    std::array<RigidTurn, kBipedBendBoneCount> motions_{};
    std::array<bool, kBipedBendBoneCount> pulled_{};
    bool keepHeadBearing_ = false;
    float neckLimit_ = 0.0f;
    // How supple each bone is (0 for a stiff or missing one).
    std::array<float, kBipedBendBoneCount> flexibility_{};
    bool planned_ = false;
    bool active_ = false;
};

}  // namespace engine
