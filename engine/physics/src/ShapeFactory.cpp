/*
 * Builds the Bullet shape matching a scaled shape's kind and hands ownership to the caller. Scale
 * is already in the dimensions, but offset is not applied here, so whoever places the shape must
 * account for it.
 */
#include "ShapeFactory.h"

#include "BulletMath.h"

namespace engine {

std::unique_ptr<btCollisionShape> MakeBulletShape(const ScaledShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ColliderShape::Kind::Capsule:
            if (shape.direction == 0)
                return std::make_unique<btCapsuleShapeX>(shape.radius, 2.0f * shape.halfSegment);
            if (shape.direction == 2)
                return std::make_unique<btCapsuleShapeZ>(shape.radius, 2.0f * shape.halfSegment);
            return std::make_unique<btCapsuleShape>(shape.radius, 2.0f * shape.halfSegment);
        case ColliderShape::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounding box update for each point, so recalcLocalAabb
            // must follow once they are all in.
            for (Vector3 p : shape.points)
                hull->addPoint(ToBullet(p), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            return hull;
        }
    }
    return nullptr;
}

}  // namespace engine
