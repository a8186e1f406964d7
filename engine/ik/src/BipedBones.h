#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ik/BipedJoint.h"
#include "engine/ik/JointPose.h"
#include "engine/ik/MovedBone.h"

namespace engine {

// The humanoid's transforms for the solver's joints, in joint order. Optional bones stand in for each
// other the way a humanoid rig allows: the chest is the upper chest when there is one, else the chest,
// else the spine; a missing neck is the head. Bones between the solver's joints (shoulders, an unmapped
// chest) and below them (toes) are not joints: they ride along on their parents.
class BipedBones {
public:
    // An error naming the first required bone the humanoid lacks, or none.
    std::optional<std::string> Bind(Animator& animator);

    void ReadPose(std::span<JointPose> pose) const;
    // Writes back, parents before children, every joint whose pose changed or whose parent joint was
    // written. Joints left alone keep their animated local values bit for bit. Below the pelvis only
    // rotations are written, unless the solver moved a joint away from where its parent carries it (a
    // shoulder or thigh effector): then its position is written too, and its animated local position is
    // kept in `moved` so that it can be put back before the next frame's solve.
    void WritePose(std::span<const JointPose> animated, std::span<const JointPose> solved,
                   std::vector<MovedBone>& moved) const;

private:
    std::array<Transform*, kBipedJointCount> bones_{};
};

// Puts every moved bone back to its animated local position and forgets it.
void PutBack(std::vector<MovedBone>& moved);

}  // namespace engine
