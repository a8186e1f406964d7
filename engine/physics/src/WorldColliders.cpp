/*
 * Keeps the simulated form of a collider in step with its component. RefreshCollider compares a
 * key of everything that shapes it and, on a change, detaches the old form first. A solid collider
 * with an owner then only marks that body for BuildBody, which makes its shape; a trigger or an
 * ownerless collider gets a Bullet object of its own.
 */
#include <algorithm>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "ShapeFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Log.h"

namespace engine {

void PhysicsWorld::Impl::RefreshCollider(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    // The pose is not in the key: PoseObjects moves own objects, and RefreshBody notices children
    // that shift against their body.
    ColliderKey key{collider.shape(), collider.transform()->lossyScale(), collider.isTrigger,
                    collider.gameObject()->layer(), entry.owner};
    if (entry.hasBuilt && key == entry.built)
        return;
    DetachCollider(entry);
    // Recorded even if validation fails below, so a bad collider is not validated again until its
    // key changes.
    entry.built = key;
    entry.hasBuilt = true;
    std::string problem = collider.Validate();
    entry.valid = problem.empty();
    if (!entry.valid) {
        if (problem != entry.reportedProblem)
            Log::Error(
                DescribeComponent(collider, TypeRegistry::instance().FindFor(collider)
                                                ? TypeRegistry::instance().FindFor(collider)->name.c_str()
                                                : "Collider") +
                ": " + problem + "; the collider is left out of the simulation");
        entry.reportedProblem = problem;
        return;
    }
    entry.reportedProblem.clear();
    entry.scaled = ScaledShape::From(key.shape, key.scale);
    if (key.owner && !key.trigger) {
        // The owner must already have an entry here, as the result is used unchecked.
        FindBody(key.owner)->needsBuild = true;
        return;
    }
    BuildOwnObject(entry);
}

void PhysicsWorld::Impl::DetachCollider(ColliderEntry& entry) {
    if (entry.object) {
        world.removeRigidBody(entry.object.get());
        entry.object.reset();
    }
    if (BodyEntry* body = entry.parentBody) {
        // The slot is blanked, not erased, so the other children keep their indices until the
        // rebuild.
        std::replace(body->children.begin(), body->children.end(), &entry,
                     static_cast<ColliderEntry*>(nullptr));
        // The old Bullet body still points to this shape; BuildBody frees it once that body is
        // gone.
        if (entry.shape)
            body->retiredShapes.push_back(std::move(entry.shape));
        body->needsBuild = true;
        entry.parentBody = nullptr;
    }
    entry.shape.reset();
}

void PhysicsWorld::Impl::BuildOwnObject(ColliderEntry& entry) {
    const ColliderKey& key = entry.built;
    entry.shape = MakeBulletShape(entry.scaled);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.shape.get());
    entry.object = std::make_unique<btRigidBody>(info);
    int flags = entry.object->getCollisionFlags();
    if (key.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // With an owner only triggers come here, and they follow the body as kinematic objects even if
    // it is dynamic.
    flags |= key.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    entry.object->setCollisionFlags(flags);
    if (key.owner)
        entry.object->setActivationState(DISABLE_DEACTIVATION);
    entry.tag =
        ObjectTag{&entry, nullptr, key.owner, key.layer, key.trigger, key.owner != nullptr, false, false};
    entry.object->setUserPointer(&entry.tag);
    btTransform pose = ColliderPose(entry);
    entry.object->setWorldTransform(pose);
    entry.object->setInterpolationWorldTransform(pose);
    // The pair filter decides; explicit groups keep Bullet's static/kinematic defaults out of it.
    world.addRigidBody(entry.object.get(), 1, -1);
}

btTransform PhysicsWorld::Impl::ColliderPose(const ColliderEntry& entry) const {
    Transform* t = entry.collider->transform();
    Quaternion rotation = t->rotation();
    return ToBullet(t->position() + rotation * entry.scaled.offset, rotation);
}

}  // namespace engine
