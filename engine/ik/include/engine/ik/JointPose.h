#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One joint of a pose in world space: where it is and how it is turned.
struct JointPose {
    Vector3 position;
    Quaternion rotation;
};

}  // namespace engine
