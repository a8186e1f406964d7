#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

// A collider's geometry with its object's scale applied, in a frame at the scaled centre and
// with the object's rotation: what the simulation builds and what bounds are taken from.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 offset;  // scaled centre, in the object's rotated frame
    Vector3 halfExtents;
    float radius = 0.0f;
    float halfSegment = 0.0f;  // capsule: half the length between the cap centres
    int direction = 1;
    std::vector<Vector3> points;

    static ScaledShape From(const ColliderShape& shape, Vector3 scale);
    // Volume, for placing a body's centre of mass among its colliders.
    float volume() const;
    // World box of the shape placed at position with rotation (the frame at the scaled centre).
    Bounds WorldBounds(Vector3 position, Quaternion rotation) const;
};

// "(x, y, z)" for messages.
std::string FormatVector(Vector3 v);

}  // namespace engine
