/*
 * Turns a collider's shape and its object's scale into final dimensions, then derives volume and
 * world bounds from them. From does all the scaling and fills the fields that the shape's kind
 * uses, so the other methods must not scale again. Sizes use absolute values and stay positive
 * under a mirroring scale, while the offset and hull points keep the sign and are mirrored.
 */
#include "ScaledShape.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The larger scale of the two axes across a capsule.
float CrossScale(Vector3 scale, int direction) {
    Vector3 s = Abs(scale);
    if (direction == 0)
        return std::max(s.y, s.z);
    if (direction == 2)
        return std::max(s.x, s.y);
    return std::max(s.x, s.z);
}

Vector3 Axis(int direction) {
    if (direction == 0)
        return Vector3::right();
    if (direction == 2)
        return Vector3::forward();
    return Vector3::up();
}
}  // namespace

ScaledShape ScaledShape::From(const ColliderShape& shape, Vector3 scale) {
    ScaledShape scaled;
    scaled.kind = shape.kind;
    scaled.offset = Vector3::Scale(shape.center, scale);
    Vector3 s = Abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            scaled.halfExtents = Vector3::Scale(Abs(shape.halfExtents), s);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by following the largest axis: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            scaled.radius = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Kind::Capsule: {
            scaled.direction = std::clamp(shape.direction, 0, 2);
            scaled.radius = std::fabs(shape.radius) * CrossScale(scale, scaled.direction);
            // The height includes both caps, so the radius comes off each half. Along y, height 2
            // and radius 0.5 at scale (1, 3, 1) give a half height of 3 and a half segment of 2.5.
            // A height below the diameter is held at zero, which leaves a sphere.
            float halfHeight = std::fabs(shape.height) * 0.5f * s[scaled.direction];
            scaled.halfSegment = std::max(0.0f, halfHeight - scaled.radius);
            break;
        }
        case ColliderShape::Kind::ConvexHull:
            // Points are taken relative to the centre because offset already carries it; otherwise
            // it would count twice.
            for (Vector3 p : shape.points)
                scaled.points.push_back(Vector3::Scale(p - shape.center, scale));
            break;
    }
    return scaled;
}

float ScaledShape::volume() const {
    constexpr float kPi = Mathf::PI;
    switch (kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case ColliderShape::Kind::Capsule:
            return 4.0f / 3.0f * kPi * radius * radius * radius + kPi * radius * radius * 2.0f * halfSegment;
        case ColliderShape::Kind::ConvexHull: {
            // A hull's volume is approximated by its unrotated bounding box, which is at least as
            // large as the hull itself.
            Bounds box = WorldBounds(Vector3::zero(), Quaternion::identity());
            Vector3 size = box.size();
            return size.x * size.y * size.z;
        }
    }
    return 0.0f;
}

Bounds ScaledShape::WorldBounds(Vector3 position, Quaternion rotation) const {
    Bounds box(position, Vector3::zero());
    auto add = [&](Vector3 local) { box.Encapsulate(position + rotation * local); };
    switch (kind) {
        case ColliderShape::Kind::Box:
            // The three bits of corner pick the signs of x, y and z: corner 5 is (+x, -y, +z).
            for (int corner = 0; corner < 8; ++corner)
                add({corner & 1 ? halfExtents.x : -halfExtents.x, corner & 2 ? halfExtents.y : -halfExtents.y,
                     corner & 4 ? halfExtents.z : -halfExtents.z});
            break;
        case ColliderShape::Kind::Sphere:
            box.extents = Vector3(radius, radius, radius);
            break;
        case ColliderShape::Kind::Capsule: {
            Vector3 tip = rotation * (Axis(direction) * halfSegment);
            box = Bounds(position + tip, Vector3::zero());
            box.Encapsulate(position - tip);
            // Rotation moves just the cap centres; the caps are round, so the radius extends the
            // box equally on each axis.
            box.extents += Vector3(radius, radius, radius);
            break;
        }
        case ColliderShape::Kind::ConvexHull:
            // Starting from a real point keeps the frame's origin out of the box when the hull
            // lies to one side of it. With no points the box stays empty at position.
            if (!points.empty())
                box = Bounds(position + rotation * points.front(), Vector3::zero());
            for (Vector3 p : points)
                add(p);
            break;
    }
    return box;
}

std::string FormatVector(Vector3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace engine
