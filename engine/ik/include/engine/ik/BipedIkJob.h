#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/ik/BipedIkSolver.h"
#include "engine/ik/JointPose.h"

namespace engine {

// One solve of the full-body biped solver. Reads the animated pose of this frame (world space, indexed by
// `BipedJoint`) and writes the solved pose. The job owns nothing; it allocates nothing and is deterministic,
// so the same inputs give the same outputs bit for bit. The output may be the same buffer as the input.
//
// The solve, in order: the body effector moves and turns the trunk; hands pulling beyond their reach bend
// the spine toward their targets, each bone by its share and within its limit, and turn their clavicles,
// while the head effector bends the spine and neck; the weighted hands that reach their targets limit that
// bend so that they still reach them. Then the chains whose hand or foot target is still out of reach drag
// the trunk by their pull, while the weighted limbs that can reach hold it back; shoulder and thigh
// effectors move the roots of their limbs; each limb is solved in closed form, bending the way the animation
// bends it, and its bones turned so that a skinned mesh follows (twist around each bone kept); last, the
// rotation weights turn the hands, feet, thighs and head. Nothing of this touches a limb or bone whose
// weights are all 0, and a reachable target is reached without moving the trunk.
struct BipedIkJob {
    const BipedIkSolver* solver = nullptr;
    std::span<const JointPose> animatedPose;
    std::span<JointPose> solvedPose;
    // The joints the skeleton has. A missing joint's children hang from its parent; its entry of the
    // animated pose is handed through unread.
    BipedJointSet joints = BipedJointSet::All();

    // A description of the first bad input, naming the joint, effector or chain, or none when the job can
    // run.
    std::optional<std::string> Validate() const;
    // Throws std::invalid_argument with the message of Validate when the input is bad.
    void Run() const;
};

}  // namespace engine
