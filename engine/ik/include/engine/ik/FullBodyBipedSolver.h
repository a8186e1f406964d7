#pragma once

#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/ik/BipedIkSolver.h"

namespace engine {

// One effector as a scene sets it up: a target transform it follows and how strongly. Without a target
// the effector follows `position` and `rotation`, which code may set by hand.
struct FullBodyEffector {
    Ref<Transform> target;
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    // Hands only (see IkEffector): 1 carries an undriven hand along with the chest.
    float maintainRelativePositionWeight = 0.0f;

    static void DescribeFields(RecordFields<FullBodyEffector>& f);
};

// One limb chain as a scene sets it up.
struct FullBodyChain {
    // How strongly the limb's end, out of reach, drags the body after it (0 none, 1 fully).
    float pull = 1.0f;
    // The bend for a limb the animation holds straight, in the pelvis's local space.
    Vector3 bendHint;

    static void DescribeFields(RecordFields<FullBodyChain>& f);
};

// How one trunk bone bends (see IkBend).
struct FullBodyBend {
    float stiffness = 1.0f;
    float maxAngle = 0.0f;

    static void DescribeFields(RecordFields<FullBodyBend>& f);
};

// Every setting of the full-body biped solver of a scene: the effectors with their targets, the limb
// chains, the trunk's bending and the iteration count. Content writes it as
//   "solver": { "iterations": 4, "leftHand": {"target": {"ref": "..."}, "positionWeight": 1},
//               "leftArm": {"pull": 0.5}, "spineBend": {"stiffness": 0.5, "maxAngle": 15}, ... }
// with the effectors body, leftHand, rightHand, leftShoulder, rightShoulder, leftFoot, rightFoot,
// leftThigh, rightThigh, head, the chains leftArm, rightArm, leftLeg, rightLeg and the bends pelvisBend,
// spineBend, chestBend, upperChestBend, neckBend, leftClavicleBend, rightClavicleBend. Bends left out keep
// a supple default.
class FullBodyBipedSolver {
public:
    int iterations = 4;

    FullBodyEffector& bodyEffector() { return body_; }
    FullBodyEffector& leftHandEffector() { return leftHand_; }
    FullBodyEffector& rightHandEffector() { return rightHand_; }
    FullBodyEffector& leftShoulderEffector() { return leftShoulder_; }
    FullBodyEffector& rightShoulderEffector() { return rightShoulder_; }
    FullBodyEffector& leftFootEffector() { return leftFoot_; }
    FullBodyEffector& rightFootEffector() { return rightFoot_; }
    FullBodyEffector& leftThighEffector() { return leftThigh_; }
    FullBodyEffector& rightThighEffector() { return rightThigh_; }
    FullBodyEffector& headEffector() { return head_; }
    FullBodyChain& leftArmChain() { return leftArm_; }
    FullBodyChain& rightArmChain() { return rightArm_; }
    FullBodyChain& leftLegChain() { return leftLeg_; }
    FullBodyChain& rightLegChain() { return rightLeg_; }

    FullBodyEffector& effector(BipedEffector which);
    const FullBodyEffector& effector(BipedEffector which) const;
    FullBodyChain& chain(BipedLimb which);
    const FullBodyChain& chain(BipedLimb which) const;
    FullBodyBend& bend(BipedBendBone which);
    const FullBodyBend& bend(BipedBendBone which) const;
    // Every trunk bone stiff, so that the trunk moves as one rigid piece.
    void StiffenTrunk();

    // The job's settings for this frame: targets read where they stand now. An effector whose target has
    // been destroyed follows its own position and rotation.
    void FillJobSettings(BipedIkSolver& settings) const;

    static void DescribeFields(RecordFields<FullBodyBipedSolver>& f);

private:
    FullBodyEffector body_;
    FullBodyEffector leftHand_;
    FullBodyEffector rightHand_;
    FullBodyEffector leftShoulder_;
    FullBodyEffector rightShoulder_;
    FullBodyEffector leftFoot_;
    FullBodyEffector rightFoot_;
    FullBodyEffector leftThigh_;
    FullBodyEffector rightThigh_;
    FullBodyEffector head_;
    FullBodyChain leftArm_{1.0f, kArmBendHint};
    FullBodyChain rightArm_{1.0f, kArmBendHint};
    FullBodyChain leftLeg_{1.0f, kLegBendHint};
    FullBodyChain rightLeg_{1.0f, kLegBendHint};
    FullBodyBend pelvisBend_ = DefaultBend(BipedBendBone::Pelvis);
    FullBodyBend spineBend_ = DefaultBend(BipedBendBone::Spine);
    FullBodyBend chestBend_ = DefaultBend(BipedBendBone::Chest);
    FullBodyBend upperChestBend_ = DefaultBend(BipedBendBone::UpperChest);
    FullBodyBend neckBend_ = DefaultBend(BipedBendBone::Neck);
    FullBodyBend leftClavicleBend_ = DefaultBend(BipedBendBone::LeftClavicle);
    FullBodyBend rightClavicleBend_ = DefaultBend(BipedBendBone::RightClavicle);

    static constexpr FullBodyBend DefaultBend(BipedBendBone which) {
        return {kDefaultBends[Index(which)].stiffness, kDefaultBends[Index(which)].maxAngle};
    }
};

}  // namespace engine
