#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the colliders. A collider belongs to the nearest Rigidbody on its object or a parent;
// without one it is static. Changes of its fields, of its object's scale or layer take effect at
// the next physics step.
class Collider : public Component {
public:
    bool isTrigger = false;

    static void DescribeType(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); }

    // The collider's geometry in local space, unscaled.
    virtual ColliderShape shape() const = 0;
    // An empty string when the settings make sense; otherwise what is wrong, naming the field.
    virtual std::string Validate() const = 0;
    std::string ContentProblem() const override { return Validate(); }

    // World axis-aligned box around the collider; empty while the collider is disabled.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }
    // The body this collider moves with, or none for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
