/*
 * Turns the fields of the box, sphere, capsule and mesh colliders into a ColliderShape and checks
 * those fields. shape() sets only the members its kind uses, leaves the others at their defaults
 * and checks nothing. That is left to Validate(), which stops at the first problem and returns its
 * message, or an empty string.
 */
#include <fmt/format.h>
#include <cmath>

#include "ScaledShape.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Negative(Vector3 v) {
    return v.x < 0.0f || v.y < 0.0f || v.z < 0.0f;
}

std::string CheckCenter(Vector3 center) {
    return Finite(center) ? std::string() : "center " + FormatVector(center) + " is not a finite vector";
}

std::string CheckLength(const char* field, float value) {
    // Tested before the sign because NaN < 0 is false and would pass as a valid length. Zero is
    // accepted.
    if (!std::isfinite(value))
        return fmt::format("{} {} is not a finite number", field, value);
    if (value < 0.0f)
        return fmt::format("{} {} must not be negative", field, value);
    return {};
}
}  // namespace

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    // size is the full edge length and the shape wants half: (2, 4, 6) becomes (1, 2, 3).
    s.halfExtents = size * 0.5f;
    return s;
}

std::string BoxCollider::Validate() const {
    if (auto problem = CheckCenter(center); !problem.empty())
        return problem;
    if (!Finite(size))
        return "size " + FormatVector(size) + " is not a finite vector";
    if (Negative(size))
        return "size " + FormatVector(size) + " must not be negative";
    return {};
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

std::string SphereCollider::Validate() const {
    if (auto problem = CheckCenter(center); !problem.empty())
        return problem;
    return CheckLength("radius", radius);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

std::string CapsuleCollider::Validate() const {
    if (auto problem = CheckCenter(center); !problem.empty())
        return problem;
    if (auto problem = CheckLength("radius", radius); !problem.empty())
        return problem;
    if (auto problem = CheckLength("height", height); !problem.empty())
        return problem;
    // The value picks the capsule's axis, so a number outside 0..2 names none.
    if (direction < 0 || direction > 2)
        return fmt::format("direction {} is not 0 (x), 1 (y) or 2 (z)", direction);
    return {};
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    // Copies the whole vertex list on each call. The vertices carry their own position, so center
    // keeps its default.
    s.points = vertices;
    return s;
}

std::string MeshCollider::Validate() const {
    if (!convex)
        return "convex is off: only convex mesh colliders are simulated";
    // Four points are the fewest that can enclose a volume, as in a tetrahedron.
    if (vertices.size() < 4)
        return fmt::format("vertices has {} points; a convex hull needs at least 4", vertices.size());
    // Reports the index of the first bad vertex: a NaN in the third point is named as vertices[2].
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i]))
            return fmt::format("vertices[{}] {} is not a finite vector", i, FormatVector(vertices[i]));
    return {};
}

}  // namespace engine
