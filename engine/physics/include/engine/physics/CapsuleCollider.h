#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with hemispherical caps along one local axis (0 = x, 1 = y, 2 = z). The height
// counts the caps; a height below twice the radius reads as a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void DescribeType(TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }

    ColliderShape shape() const override;
    std::string Validate() const override;
};

}  // namespace engine
