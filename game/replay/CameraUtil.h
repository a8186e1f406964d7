#pragma once

#include <vector>

#include "Engine.h"
#include "engine/render/Camera.h"

namespace Pelto {

// Framing helpers for a camera kept at its current orientation.
class CameraUtil {
public:
    // The position at which the points just fill the view, for the camera's own frustum.
    static Vector3 GetFocusPosition(const engine::Camera& camera, std::vector<Vector3>& points);
    // Same with the view's edge slopes given: x0, x1 left and right, y0, y1 bottom and top, as
    // offsets per unit of depth. The points are rewritten into the camera's local space.
    static Vector3 GetFocusPosition(const engine::Camera& camera, std::vector<Vector3>& points, float x0,
                                    float y0, float x1, float y1);
    // Width and height of the view at the depth of point.
    static Vector2 CalcFrustum(const engine::Camera& camera, Vector3 point);

    // tan of half the vertical field of view, with the library's degree factor.
    static float HalfViewSlope(float fieldOfView);
};

}  // namespace Pelto
