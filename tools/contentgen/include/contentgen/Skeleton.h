#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// One bone of the humanoid: its object's name is the humanoid bone it stands for, so the bone map,
// the skin and the clip all speak the same names.
struct Bone {
    std::string name;
    int parent = -1;
    // Where the joint sits in the T-pose, in the character's space (feet at y = 0, facing +Z).
    engine::Vector3 restPosition;
};

// The shared skeleton of every humanoid: about 1.75 m tall, parents before children. The order is
// also the skin's bone order. Every rest rotation is the identity, so clip keys are turns away from
// the T-pose.
const std::vector<Bone>& HumanoidBones();

int BoneIndex(const std::string& name);
// "Hips/Spine/Chest": the object path below the character's root.
std::string BonePath(int bone);
// Offset from the parent joint (from the character's root for the hips).
engine::Vector3 LocalRestPosition(int bone);

}  // namespace contentgen
