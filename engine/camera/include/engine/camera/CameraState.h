#pragma once

#include "engine/math/Math.h"

namespace engine {

// What a virtual camera asks of the real one: where it is, where it looks, how wide it sees.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;

    // weight 0 gives a, 1 gives b.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float weight);
};

}  // namespace engine
