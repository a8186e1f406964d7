/*
 * Computes a collider's world box, finds its body and keeps it registered with its scene's world.
 * world_ is set only between enabling and disabling, and stays null for a collider enabled without
 * a scene.
 */
#include "engine/physics/Collider.h"

#include "ScaledShape.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled())
        return {};
    Transform* t = transform();
    ScaledShape scaled = ScaledShape::From(shape(), t->lossyScale());
    Quaternion rotation = t->rotation();
    // The scale already went into From(), so only rotation and position are applied here.
    return scaled.WorldBounds(t->position() + rotation * scaled.offset, rotation);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest enabled body wins: a disabled one is passed over and the search goes on to the
    // parent.
    for (Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* body : t->gameObject()->GetComponents<Rigidbody>())
            if (body->isActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnEnable() {
    if (!scene())
        return;
    world_ = &PhysicsWorld::For(*scene());
    world_->Add(*this);
}

void Collider::OnDisable() {
    if (world_)
        world_->Remove(*this);
    world_ = nullptr;
}

void Collider::OnTransformParentChanged() {
    if (world_)
        world_->HierarchyChanged();
}

}  // namespace engine
