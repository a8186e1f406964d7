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
// The solve, in order: the body effector moves and turns the trunk; the chains whose hand or foot target is
// out of reach drag the trunk by their pull, while the weighted limbs that can reach their targets hold it
// back so that they still reach them; shoulder and thigh effectors move the roots of their limbs; each limb
// is then solved in closed form, bending the way the animation bends it, and its bones turned so that a
// skinned mesh follows (twist around each bone kept). The spine, neck and head follow the trunk rigidly.
struct BipedIkJob {
    const BipedIkSolver* solver = nullptr;
    std::span<const JointPose> animatedPose;
    std::span<JointPose> solvedPose;

    // A description of the first bad input, naming the joint, effector or chain, or none when the job can
    // run.
    std::optional<std::string> Validate() const;
    // Throws std::invalid_argument with the message of Validate when the input is bad.
    void Run() const;
};

}  // namespace engine
