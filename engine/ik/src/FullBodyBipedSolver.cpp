/*
 * Holds the editable settings of the full-body solver and copies them into the plain form a job
 * reads. The DescribeFields functions tie field names to members, the effector, chain and bend
 * lookups turn an enum value into the matching member, and FillJobSettings uses those lookups to
 * fill the job's arrays, resolving target transforms on the way. A new effector, limb or bend bone
 * needs a member, a field entry and a switch case here.
 */
#include "engine/ik/FullBodyBipedSolver.h"

#include <utility>

namespace engine {

void FullBodyEffector::DescribeFields(RecordFields<FullBodyEffector>& f) {
    f.Field("target", &FullBodyEffector::target)
        .Field("position", &FullBodyEffector::position)
        .Field("rotation", &FullBodyEffector::rotation)
        .Field("positionWeight", &FullBodyEffector::positionWeight)
        .Field("rotationWeight", &FullBodyEffector::rotationWeight)
        .Field("maintainRelativePositionWeight", &FullBodyEffector::maintainRelativePositionWeight);
}

void FullBodyChain::DescribeFields(RecordFields<FullBodyChain>& f) {
    f.Field("pull", &FullBodyChain::pull).Field("bendHint", &FullBodyChain::bendHint);
}

void FullBodyBend::DescribeFields(RecordFields<FullBodyBend>& f) {
    f.Field("stiffness", &FullBodyBend::stiffness).Field("maxAngle", &FullBodyBend::maxAngle);
}

void FullBodyBipedSolver::DescribeFields(RecordFields<FullBodyBipedSolver>& f) {
    f.Field("iterations", &FullBodyBipedSolver::iterations)
        .Field("body", &FullBodyBipedSolver::body_)
        .Field("leftHand", &FullBodyBipedSolver::leftHand_)
        .Field("rightHand", &FullBodyBipedSolver::rightHand_)
        .Field("leftShoulder", &FullBodyBipedSolver::leftShoulder_)
        .Field("rightShoulder", &FullBodyBipedSolver::rightShoulder_)
        .Field("leftFoot", &FullBodyBipedSolver::leftFoot_)
        .Field("rightFoot", &FullBodyBipedSolver::rightFoot_)
        .Field("leftThigh", &FullBodyBipedSolver::leftThigh_)
        .Field("rightThigh", &FullBodyBipedSolver::rightThigh_)
        .Field("head", &FullBodyBipedSolver::head_)
        .Field("leftArm", &FullBodyBipedSolver::leftArm_)
        .Field("rightArm", &FullBodyBipedSolver::rightArm_)
        .Field("leftLeg", &FullBodyBipedSolver::leftLeg_)
        .Field("rightLeg", &FullBodyBipedSolver::rightLeg_)
        .Field("pelvisBend", &FullBodyBipedSolver::pelvisBend_)
        .Field("spineBend", &FullBodyBipedSolver::spineBend_)
        .Field("chestBend", &FullBodyBipedSolver::chestBend_)
        .Field("upperChestBend", &FullBodyBipedSolver::upperChestBend_)
        .Field("neckBend", &FullBodyBipedSolver::neckBend_)
        .Field("leftClavicleBend", &FullBodyBipedSolver::leftClavicleBend_)
        .Field("rightClavicleBend", &FullBodyBipedSolver::rightClavicleBend_);
}

FullBodyEffector& FullBodyBipedSolver::effector(BipedEffector which) {
    // as_const selects the const overload, which holds the only switch; without it this function
    // would call itself forever. Casting const away is sound because this object is not const
    // here.
    return const_cast<FullBodyEffector&>(std::as_const(*this).effector(which));
}

const FullBodyEffector& FullBodyBipedSolver::effector(BipedEffector which) const {
    switch (which) {
        case BipedEffector::Body:
            return body_;
        case BipedEffector::LeftHand:
            return leftHand_;
        case BipedEffector::RightHand:
            return rightHand_;
        case BipedEffector::LeftShoulder:
            return leftShoulder_;
        case BipedEffector::RightShoulder:
            return rightShoulder_;
        case BipedEffector::LeftFoot:
            return leftFoot_;
        case BipedEffector::RightFoot:
            return rightFoot_;
        case BipedEffector::LeftThigh:
            return leftThigh_;
        case BipedEffector::RightThigh:
            return rightThigh_;
        // Head leaves the switch and is served by the return after it, so every path returns a
        // reference. A value outside the enum would get the head effector as well.
        case BipedEffector::Head:
            break;
    }
    return head_;
}

FullBodyChain& FullBodyBipedSolver::chain(BipedLimb which) {
    return const_cast<FullBodyChain&>(std::as_const(*this).chain(which));
}

const FullBodyChain& FullBodyBipedSolver::chain(BipedLimb which) const {
    switch (which) {
        case BipedLimb::LeftArm:
            return leftArm_;
        case BipedLimb::RightArm:
            return rightArm_;
        case BipedLimb::LeftLeg:
            return leftLeg_;
        // As with the head effector, the last limb is served by the return below the switch.
        case BipedLimb::RightLeg:
            break;
    }
    return rightLeg_;
}

FullBodyBend& FullBodyBipedSolver::bend(BipedBendBone which) {
    return const_cast<FullBodyBend&>(std::as_const(*this).bend(which));
}

const FullBodyBend& FullBodyBipedSolver::bend(BipedBendBone which) const {
    switch (which) {
        case BipedBendBone::Pelvis:
            return pelvisBend_;
        case BipedBendBone::Spine:
            return spineBend_;
        case BipedBendBone::Chest:
            return chestBend_;
        case BipedBendBone::UpperChest:
            return upperChestBend_;
        case BipedBendBone::Neck:
            return neckBend_;
        case BipedBendBone::LeftClavicle:
            return leftClavicleBend_;
        // The right clavicle likewise falls to the final return.
        case BipedBendBone::RightClavicle:
            break;
    }
    return rightClavicleBend_;
}

void FullBodyBipedSolver::StiffenTrunk() {
    // Covers the clavicles as well as the spine, since both are bend bones. 1 is the highest
    // stiffness that job validation accepts; maxAngle keeps its value.
    for (int i = 0; i < kBipedBendBoneCount; ++i)
        bend(static_cast<BipedBendBone>(i)).stiffness = 1.0f;
}

void FullBodyBipedSolver::FillJobSettings(BipedIkSolver& settings) const {
    // Slot i of each settings array belongs to the enum value i, and the casts in these loops
    // depend on that. Each listed setting is overwritten on every call, so one settings object can
    // be reused from solve to solve.
    for (int i = 0; i < kBipedEffectorCount; ++i) {
        const FullBodyEffector& from = effector(static_cast<BipedEffector>(i));
        IkEffector& to = settings.effectors[i];
        const Transform* target = from.target.get();
        // A target replaces both position and rotation, and the fields typed in are then ignored.
        // The weights come from the fields either way, so a target with both weights at 0 still
        // passes its pose on with those zeros.
        to.position = target ? target->position() : from.position;
        to.rotation = target ? target->rotation() : from.rotation;
        to.positionWeight = from.positionWeight;
        to.rotationWeight = from.rotationWeight;
        to.maintainRelativePositionWeight = from.maintainRelativePositionWeight;
    }
    for (int i = 0; i < kBipedLimbCount; ++i) {
        const FullBodyChain& from = chain(static_cast<BipedLimb>(i));
        // Values are copied as they stand, without clamping: a pull of 1.5 arrives in the job as
        // 1.5 and is refused by its Validate.
        settings.chains[i] = IkChain{from.pull, from.bendHint};
    }
    for (int i = 0; i < kBipedBendBoneCount; ++i) {
        const FullBodyBend& from = bend(static_cast<BipedBendBone>(i));
        settings.bends[i] = IkBend{from.stiffness, from.maxAngle};
    }
    // A negative count is also passed on unchanged and turned down by the job's validation.
    settings.iterations = iterations;
    settings.enabled = true;
}

}  // namespace engine
