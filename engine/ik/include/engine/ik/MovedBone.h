#pragma once

#include "engine/core/Transform.h"

namespace engine {

// A bone whose local position the solver changed, with the local position it had before. Animation poses
// bones by their local rotations and leaves their local positions alone, so the solver puts these back
// itself before it solves again.
struct MovedBone {
    Ref<Transform> bone;
    Vector3 localPosition;
};

}  // namespace engine
