/*
 * Checks a BipedIkJob before it is run and describes the first problem found, or returns nullopt
 * when there is none. Validate works from the outside in: sizes and the solver pointer, then the
 * joint set, the animated pose, and finally the settings of effectors, chains and bends. The early
 * checks guard the later ones, which index the pose and dereference the solver without looking
 * again. The small helpers at the top build the message text, so every error carries the same
 * prefix.
 */
#include <cmath>
#include <sstream>

#include "engine/ik/BipedIkJob.h"

namespace engine {
namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Loose on purpose: poses composed from many float rotations drift a little from unit length.
bool IsUnit(Quaternion q) {
    // Dot(q, q) is the squared length, so the tolerance on the length itself is about half as
    // wide: a length of 1.004 gives 1.008 and passes, 1.01 gives 1.0201 and fails. An all-zero
    // quaternion gives 0 and fails too.
    return std::fabs(Quaternion::Dot(q, q) - 1.0f) < 1e-2f;
}

std::string Text(Vector3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}
std::string Text(Quaternion q) {
    std::ostringstream out;
    out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    return out.str();
}
std::string Text(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}

std::string Fail(std::string_view what) {
    return "BipedIkJob: " + std::string(what);
}

bool IsWeight(float weight) {
    // Both ends are allowed, so 0 and 1 pass. NaN and infinity do not.
    return std::isfinite(weight) && weight >= 0.0f && weight <= 1.0f;
}

std::string BadWeight(const std::string& owner, std::string_view field, float weight) {
    return Fail(owner + " " + std::string(field) + " is " + Text(weight) + "; it must lie in [0, 1]");
}

// Names are put together only when something is wrong: validation runs on every solve.
std::optional<std::string> CheckPose(std::span<const JointPose> pose, std::string_view which,
                                     BipedJointSet joints) {
    for (int i = 0; i < kBipedJointCount; ++i) {
        // A joint the skeleton lacks is skipped, so its slot in the pose may hold anything.
        if (!joints.Has(static_cast<BipedJoint>(i)))
            continue;
        auto name = [&] {
            return std::string(which) + " pose joint " +
                   std::string(BipedJointName(static_cast<BipedJoint>(i)));
        };
        // The span is indexed without a bounds check, which relies on CheckSizes having accepted
        // the pose first.
        if (!IsFinite(pose[i].position))
            return Fail(name() + " has position " + Text(pose[i].position));
        if (!IsFinite(pose[i].rotation) || !IsUnit(pose[i].rotation))
            return Fail(name() + " has rotation " + Text(pose[i].rotation) +
                        ", which is not a unit quaternion");
    }
    return std::nullopt;
}

std::optional<std::string> CheckEffector(BipedEffector which, const IkEffector& effector) {
    auto name = [which] { return std::string(BipedEffectorName(which)) + " effector"; };
    if (!IsWeight(effector.positionWeight))
        return BadWeight(name(), "position weight", effector.positionWeight);
    if (!IsWeight(effector.rotationWeight))
        return BadWeight(name(), "rotation weight", effector.rotationWeight);
    if (!IsWeight(effector.maintainRelativePositionWeight))
        return BadWeight(name(), "maintain-relative-position weight",
                         effector.maintainRelativePositionWeight);
    // The position must be finite even when its weight is 0.
    if (!IsFinite(effector.position))
        return Fail(name() + " has target position " + Text(effector.position));
    // Unit length matters only once the rotation has some weight. An all-zero rotation therefore
    // passes at weight 0 but is refused at 0.5, while a NaN is refused at either weight.
    if (!IsFinite(effector.rotation) || (effector.rotationWeight > 0.0f && !IsUnit(effector.rotation)))
        return Fail(name() + " has target rotation " + Text(effector.rotation) +
                    ", which is not a unit quaternion");
    return std::nullopt;
}

std::optional<std::string> CheckChain(BipedLimb which, const IkChain& chain) {
    auto name = [which] { return std::string(BipedLimbName(which)) + " chain"; };
    if (!IsWeight(chain.pull))
        return BadWeight(name(), "pull", chain.pull);
    // Only finiteness is asked of the hint: its length is not checked, so a zero vector passes.
    if (!IsFinite(chain.bendHint))
        return Fail(name() + " has bend hint " + Text(chain.bendHint));
    return std::nullopt;
}

std::optional<std::string> CheckBend(BipedBendBone which, const IkBend& bend) {
    auto name = [which] { return std::string(BipedBendBoneName(which)) + " bend"; };
    if (!IsWeight(bend.stiffness))
        return BadWeight(name(), "stiffness", bend.stiffness);
    // The isfinite test is needed for NaN, since both range comparisons are false for it and would
    // let it through. Exactly 0 and exactly 180 degrees are accepted.
    if (!std::isfinite(bend.maxAngle) || bend.maxAngle < 0.0f || bend.maxAngle > 180.0f)
        return Fail(name() + " limit is " + Text(bend.maxAngle) + "; it must lie in [0, 180] degrees");
    return std::nullopt;
}

std::optional<std::string> CheckJointSet(BipedJointSet joints) {
    for (int i = 0; i < kBipedJointCount; ++i) {
        const auto joint = static_cast<BipedJoint>(i);
        // CheckPose silently skips absent joints, so this is the place where a missing required
        // joint gets reported.
        if (!IsOptional(joint) && !joints.Has(joint))
            return Fail("the skeleton has no " + std::string(BipedJointName(joint)) +
                        "; only the chest, upper chest, neck and clavicles may be missing");
    }
    return std::nullopt;
}

std::optional<std::string> CheckSizes(const BipedIkJob& job) {
    // Must come before the iterations check below, which reads through this pointer.
    if (job.solver == nullptr)
        return Fail("no solver settings given");
    if (job.animatedPose.size() != kBipedJointCount)
        return Fail("animated pose has " + std::to_string(job.animatedPose.size()) +
                    " joints; it must have " + std::to_string(kBipedJointCount));
    if (job.solvedPose.size() != kBipedJointCount)
        return Fail("solved pose has room for " + std::to_string(job.solvedPose.size()) +
                    " joints; it must have " + std::to_string(kBipedJointCount));
    // Zero iterations is accepted.
    if (job.solver->iterations < 0)
        return Fail("iterations is " + std::to_string(job.solver->iterations) + "; it must not be negative");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> BipedIkJob::Validate() const {
    // Has to stay first: the checks after it index the animated pose and follow the solver
    // pointer.
    if (auto error = CheckSizes(*this))
        return error;
    if (auto error = CheckJointSet(joints))
        return error;
    // Only the animated pose has its values checked. The solved pose receives the result, so its
    // size is all that counts.
    if (auto error = CheckPose(animatedPose, "animated", joints))
        return error;
    for (int i = 0; i < kBipedEffectorCount; ++i) {
        const auto which = static_cast<BipedEffector>(i);
        if (auto error = CheckEffector(which, solver->effector(which)))
            return error;
    }
    for (int i = 0; i < kBipedLimbCount; ++i) {
        const auto which = static_cast<BipedLimb>(i);
        if (auto error = CheckChain(which, solver->chain(which)))
            return error;
    }
    for (int i = 0; i < kBipedBendBoneCount; ++i) {
        const auto which = static_cast<BipedBendBone>(i);
        if (auto error = CheckBend(which, solver->bend(which)))
            return error;
    }
    return std::nullopt;
}

}  // namespace engine
