/*
 * Declares a collider described by a centre and a size, registers both fields by name, and
 * overrides shape and validation.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    static void DescribeType(TypeBuilder<BoxCollider>& t) {
        t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }

    ColliderShape shape() const override;
    std::string Validate() const override;
};

}  // namespace engine
