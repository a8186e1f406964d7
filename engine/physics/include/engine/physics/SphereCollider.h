/*
 * Describes a sphere collider by a local centre and a radius, both registered as serialized fields
 * and turned into unscaled geometry.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    static void DescribeType(TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }

    ColliderShape shape() const override;
    std::string Validate() const override;
};

}  // namespace engine
