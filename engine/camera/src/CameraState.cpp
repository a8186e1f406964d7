/*
 * Blends two camera states by weight: position and field of view linearly, rotation by spherical
 * interpolation.
 */
#include "engine/camera/CameraState.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float weight) {
    return {Vector3::Lerp(a.position, b.position, weight), Quaternion::Slerp(a.rotation, b.rotation, weight),
            Mathf::Lerp(a.fieldOfView, b.fieldOfView, weight)};
}

}  // namespace engine
