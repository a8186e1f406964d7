/*
 * Solves for the line parameter at which the point's projection on the normal equals the plane's.
 */
#include "input/RaycastUtil.h"

Vector3 RaycastUtil::Plane(Vector3 origin, Vector3 direction, Vector3 planePosition, Vector3 planeUp) {
    float divisor = Vector3::Dot(direction, planeUp);
    if (divisor == 0.0f)
        return origin;
    // From height 10 with direction -2 to a plane at height 0, t = (0 - 10) / -2 = 5.
    float t = (Vector3::Dot(planePosition, planeUp) - Vector3::Dot(origin, planeUp)) / divisor;
    return origin + direction * t;
}
