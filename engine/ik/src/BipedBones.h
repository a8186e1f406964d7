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

// The humanoid's transforms for the solver's joints, in joint order. The chest, upper chest, neck and
// shoulders (clavicles) may be missing from the humanoid; the other bones are required. Bones below the
// solver's joints (toes) ride along on their parents.
class BipedBones {
public:
    // An error naming the first required bone the humanoid lacks, or none.
    std::optional<std::string> Bind(Animator& animator);
    // The joints the bound humanoid has.
    BipedJointSet joints() const { return joints_; }

    void ReadPose(std::span<JointPose> pose) const;
    // Writes back, parents before children, every joint the humanoid has whose pose changed or whose parent
    // joint was
    // written. Joints left alone keep their animated local values bit for bit. Below the pelvis only
    // rotations are written, unless the solver moved a joint away from where its parent carries it (a
    // shoulder or thigh effector): then its position is written too, and its animated local position is
    // kept in `moved` so that it can be put back before the next frame's solve.
    void WritePose(std::span<const JointPose> animated, std::span<const JointPose> solved,
                   std::vector<MovedBone>& moved) const;

private:
    std::array<Transform*, kBipedJointCount> bones_{};
    BipedJointSet joints_ = BipedJointSet::All();
};

// Puts every moved bone back to its animated local position and forgets it.
void PutBack(std::vector<MovedBone>& moved);

}  // namespace engine
