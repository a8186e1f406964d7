#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The geometry of a collider in its object's local space, before the object's scale. The world
// turns it into the simulation's shape; bounds and content checks read it too.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 halfExtents;          // Box
    float radius = 0.0f;          // Sphere, Capsule
    float height = 0.0f;          // Capsule: end to end, caps included
    int direction = 1;            // Capsule: axis 0 = x, 1 = y, 2 = z
    std::vector<Vector3> points;  // ConvexHull

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
