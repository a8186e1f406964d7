#pragma once

#include "Engine.h"

class RaycastUtil {
public:
    // Where the unbounded line through origin along direction meets the plane through
    // planePosition with normal planeUp; a plane behind the origin is met too. A line parallel
    // to the plane meets it nowhere (or everywhere): then the origin is returned.
    static Vector3 Plane(Vector3 origin, Vector3 direction, Vector3 planePosition, Vector3 planeUp);
};
