/*
 * Keeps Bullet's rigid bodies and the engine's Rigidbody components in agreement, in both
 * directions. RefreshBody decides whether an entry is out of date, and BuildBody then replaces its
 * btRigidBody, gathering the body's colliders into one shape around their centre of mass.
 * PoseObjects carries transforms into Bullet and WriteBack carries simulated poses out again; the
 * written pose they share with BuildBody tells an outside move from the simulation's own. The
 * PhysicsWorld methods at the end read, push or wake a body that has already been built.
 */
#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "ShapeFactory.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Per-second drag as the per-second fraction the simulation's damping removes.
float DampingFor(float drag) {
    // Bullet scales velocity by (1 - damping)^dt, so this value leaves exp(-drag * dt): a drag of
    // 2 gives about 0.865, and after half a second 37% of the speed remains. Zero or negative drag
    // damps nothing.
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

// A body of one capsule or sphere that sits on the centre of mass and turns with the body, so the
// body can take the collider's shape as it is. The collider's own frame differing by less than a
// hundred-thousandth of a radian is float noise from comparing a pose with itself. Boxes stay in
// a compound: Bullet's box-box pairs keep reporting a kinematic box inside a trigger for steps
// after it has left when the box is the body's own shape.
bool IsPlain(const BodyEntry& entry) {
    // BuildBody calls this just after refilling the list with non-null children, so front() can be
    // dereferenced unchecked.
    if (entry.children.size() != 1)
        return false;
    const ColliderEntry& child = *entry.children.front();
    ColliderShape::Kind kind = child.scaled.kind;
    if (kind != ColliderShape::Kind::Capsule && kind != ColliderShape::Kind::Sphere)
        return false;
    Quaternion turn = child.relativeRotation;
    // The exact zero can hold because BuildBody copies a lone child's position into centerOfMass.
    // The quaternion's vector part is sin(half the turn) long, so 1e-10 for its square admits
    // turns up to about 2e-5 radians.
    return (child.relativePosition - entry.centerOfMass).sqrMagnitude() == 0.0f &&
           turn.x * turn.x + turn.y * turn.y + turn.z * turn.z < 1e-10f;
}

}  // namespace

// RefreshBody compares this snapshot with the one kept at the last build, so a setting that should
// take effect when changed has to be part of it.
BodySettings PhysicsWorld::Impl::SettingsOf(const Rigidbody& body) const {
    return {body.mass,
            body.drag,
            body.angularDrag,
            body.useGravity,
            body.isKinematic,
            body.collisionDetectionMode,
            body.gameObject()->layer()};
}

// A changed setting reaches Bullet by a full rebuild, not by adjusting the live body. The children
// are compared only when nothing else has already called for one.
void PhysicsWorld::Impl::RefreshBody(BodyEntry& entry) {
    BodySettings settings = SettingsOf(*entry.body);
    if (!entry.rb || !(settings == entry.built))
        entry.needsBuild = true;
    if (!entry.needsBuild) {
        // Colliders on child objects that moved relative to the body change its shape.
        Transform* pivot = entry.body->transform();
        Quaternion inverse = Quaternion::Inverse(pivot->rotation());
        for (ColliderEntry* child : entry.children) {
            // Colliders on the body's own object move with it, so only those on other objects are
            // compared. Slots in the list may be null.
            if (!child || child->collider->gameObject() == entry.body->gameObject())
                continue;
            btTransform pose = ColliderPose(*child);
            Vector3 relative = inverse * (FromBullet(pose.getOrigin()) - pivot->position());
            // BuildBody stored these values by the same steps, so like is compared with like.
            if (!(relative == child->relativePosition) ||
                !(inverse * FromBullet(pose.getRotation()) == child->relativeRotation)) {
                entry.needsBuild = true;
                break;
            }
        }
    }
    if (entry.needsBuild)
        BuildBody(entry, settings);
}

// The joints go before the body because a Bullet constraint refers to its bodies, and the world
// must let go of the body before it is destroyed.
void PhysicsWorld::Impl::RemoveBodyObject(BodyEntry& entry) {
    if (!entry.rb)
        return;
    resting.Wake(entry);
    RemoveJointsOf(entry);
    world.removeRigidBody(entry.rb.get());
    entry.rb.reset();
}

void PhysicsWorld::Impl::BuildBody(BodyEntry& entry, const BodySettings& settings) {
    Rigidbody& body = *entry.body;
    if (entry.rb) {
        // A body that stays dynamic keeps its motion across the rebuild through the stored
        // velocities, one turning kinematic has them zeroed, and one that was kinematic leaves
        // them as they are.
        bool wasDynamic = !entry.built.isKinematic;
        if (wasDynamic && !settings.isKinematic)
            body.StoreVelocities(FromBullet(entry.rb->getLinearVelocity()),
                                 FromBullet(entry.rb->getAngularVelocity()));
        else if (wasDynamic)
            body.StoreVelocities(Vector3::zero(), Vector3::zero());
    }
    // The old body points at the shapes without owning them, so it has to go before the compound
    // is reset or a child's shape is replaced below.
    RemoveBodyObject(entry);
    for (ColliderEntry* child : entry.children)
        if (child)
            child->parentBody = nullptr;
    entry.children.clear();
    entry.compound.reset();
    entry.retiredShapes.clear();

    Transform* pivot = body.transform();
    Vector3 position = pivot->position();
    Quaternion rotation = pivot->rotation();
    Quaternion inverse = Quaternion::Inverse(rotation);
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (auto& collider : colliders) {
        ColliderEntry& child = *collider;
        // Triggers add neither shape nor weight to the body.
        if (!child.hasBuilt || !child.valid || child.built.owner != &body || child.built.trigger)
            continue;
        btTransform pose = ColliderPose(child);
        child.relativePosition = inverse * (FromBullet(pose.getOrigin()) - position);
        child.relativeRotation = inverse * FromBullet(pose.getRotation());
        float volume = child.scaled.volume();
        totalVolume += volume;
        weighted += child.relativePosition * volume;
        entry.children.push_back(&child);
    }
    // Volume stands in for mass: volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
    // Without any volume the centre is the pivot itself.
    entry.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();
    // One collider's centre exactly, not as rounded by the weighting: a body of one capsule then
    // takes the capsule as its own shape (IsPlain) instead of a compound around it.
    if (entry.children.size() == 1)
        entry.centerOfMass = entry.children.front()->relativePosition;

    btCollisionShape* shape = nullptr;
    if (entry.children.empty()) {
        if (!entry.emptyShape)
            entry.emptyShape = std::make_unique<btEmptyShape>();
        shape = entry.emptyShape.get();
    } else if (IsPlain(entry)) {
        // Nothing for a compound to place: the collider's own shape is cheaper to collide.
        ColliderEntry* child = entry.children.front();
        child->shape = MakeBulletShape(child->scaled);
        child->parentBody = &entry;
        shape = child->shape.get();
    } else {
        entry.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.children.size()));
        for (ColliderEntry* child : entry.children) {
            child->shape = MakeBulletShape(child->scaled);
            child->parentBody = &entry;
            // Bullet takes a body's origin as its centre of mass, so children are placed relative
            // to that: with the centre at x = 3, a child at x = 4 goes to x = 1.
            entry.compound->addChildShape(btTransform(ToBullet(child->relativeRotation),
                                                      ToBullet(child->relativePosition - entry.centerOfMass)),
                                          child->shape.get());
        }
        shape = entry.compound.get();
    }

    btVector3 sphereCentre;
    entry.reach = 0.0f;
    // The reach bounds the body's extent from its centre of mass in whatever way it turns: a
    // bounding sphere of radius 0.5 centred 0.2 away gives 0.7.
    if (!entry.children.empty()) {
        shape->getBoundingSphere(sphereCentre, entry.reach);
        entry.reach += sphereCentre.length();
    }

    bool dynamic = !settings.isKinematic;
    // Bullet takes zero mass to mean immovable, which is right for kinematic bodies only.
    float mass = dynamic ? std::max(settings.mass, Rigidbody::kMinimumDynamicMass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (!entry.children.empty())
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of about half a metre
    }
    entry.shapeInertia = inertia;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = DampingFor(settings.drag);
    info.m_angularDamping = DampingFor(settings.angularDrag);
    info.m_friction = 0.6f;
    entry.rb = std::make_unique<btRigidBody>(info);
    entry.rest = BodyRest{};
    btRigidBody& rb = *entry.rb;
    btTransform pose = ToBullet(position + rotation * entry.centerOfMass, rotation);
    rb.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the interpolation pose to the world pose, so
    // both start equal and the first step sees no jump.
    rb.setInterpolationWorldTransform(pose);
    if (!dynamic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips sleeping bodies when it works out kinematic velocities, so this one must
        // not fall asleep.
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
    }
    if (!settings.useGravity) {
        // This has to precede addRigidBody, which otherwise gives a dynamic body the world's
        // gravity.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (settings.mode != CollisionDetectionMode::Discrete && !entry.children.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float smallest = std::min({size.x(), size.y(), size.z()});
        // Sweeping starts once a body moves more than half its thinnest extent in one sub-step: an
        // extent of 0.3 gives a threshold of 0.15 and a swept sphere of radius 0.06.
        rb.setCcdMotionThreshold(0.5f * smallest);
        rb.setCcdSweptSphereRadius(0.2f * smallest);
    }
    entry.tag =
        ObjectTag{nullptr, &entry, &body, settings.layer, false, true, dynamic, entry.children.empty()};
    // The pointer reaches into the entry, so the entry must stay at its address while the body
    // lives.
    rb.setUserPointer(&entry.tag);
    // With every mask bit set, layers play no part in Bullet's own group and mask test.
    world.addRigidBody(&rb, 1, -1);
    if (dynamic) {
        rb.setLinearVelocity(ToBullet(body.storedVelocity()));
        rb.setAngularVelocity(ToBullet(body.storedAngularVelocity()));
        rb.applyCentralForce(ToBullet(body.TakePendingForce()));
        rb.applyTorque(ToBullet(body.TakePendingTorque()));
    }
    entry.built = settings;
    entry.needsBuild = false;
    // Recording the pose keeps PoseObjects from taking the build itself for an outside move.
    entry.writtenPosition = position;
    entry.writtenRotation = rotation;
}

void PhysicsWorld::Impl::PoseObjects() {
    for (auto& entry : bodies) {
        if (!entry->rb)
            continue;
        Transform* pivot = entry->body->transform();
        Vector3 position = pivot->position();
        Quaternion rotation = pivot->rotation();
        btTransform pose = ToBullet(position + rotation * entry->centerOfMass, rotation);
        if (entry->built.isKinematic) {
            // The step derives the kinematic velocity from the last pose to this one.
            entry->rb->setWorldTransform(pose);
        } else if (!SameBits(position, entry->writtenPosition) ||
                   !SameBits(rotation, entry->writtenRotation)) {
            // The transform was moved from outside: setting both poses makes it a jump rather than
            // a motion, and the velocity is kept.
            entry->rb->setWorldTransform(pose);
            entry->rb->setInterpolationWorldTransform(pose);
            Wake(*entry);
            entry->writtenPosition = position;
            entry->writtenRotation = rotation;
        }
    }
    for (auto& entry : colliders)
        if (entry->object)
            entry->object->setWorldTransform(ColliderPose(*entry));
}

void PhysicsWorld::Impl::WriteBack() {
    std::vector<BodyEntry*> written;
    for (auto& entry : bodies) {
        if (!entry->rb || entry->built.isKinematic)
            continue;
        const btTransform& pose = entry->rb->getWorldTransform();
        Quaternion rotation = FromBullet(pose.getRotation());
        // Undoes the offset PoseObjects applies: a centre of mass 1 above the pivot and now at y =
        // 5 puts an unrotated pivot at y = 4.
        Vector3 position = FromBullet(pose.getOrigin()) - rotation * entry->centerOfMass;
        entry->body->transform()->SetPositionAndRotation(position, rotation);
        written.push_back(entry.get());
    }
    // Read back only once all are written: a parent's move changes its children's world pose.
    for (BodyEntry* entry : written) {
        // PoseObjects compares against what the transform reports, so that reading is kept, not
        // the pose handed to it.
        entry->writtenPosition = entry->body->transform()->position();
        entry->writtenRotation = entry->body->transform()->rotation();
    }
}

// On false, state is left untouched.
bool PhysicsWorld::ReadBody(const Rigidbody& body, BodyState& state) const {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb)
        return false;
    const btRigidBody& rb = *entry->rb;
    state.centerOfMass = FromBullet(rb.getWorldTransform().getOrigin());
    // A body that merely wants to deactivate still counts as awake.
    state.sleeping = rb.getActivationState() == ISLAND_SLEEPING;
    if (entry->built.isKinematic) {
        state.velocity = body.storedVelocity();
        state.angularVelocity = body.storedAngularVelocity();
    } else {
        state.velocity = FromBullet(rb.getLinearVelocity());
        state.angularVelocity = FromBullet(rb.getAngularVelocity());
    }
    return true;
}

// A null pointer leaves that velocity as it is; kinematic bodies ignore the call.
void PhysicsWorld::SetBodyVelocity(const Rigidbody& body, const Vector3* velocity,
                                   const Vector3* angularVelocity) {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb || entry->built.isKinematic)
        return;
    impl_->Wake(*entry);
    if (velocity)
        entry->rb->setLinearVelocity(ToBullet(*velocity));
    if (angularVelocity)
        entry->rb->setAngularVelocity(ToBullet(*angularVelocity));
}

bool PhysicsWorld::ApplyBodyForce(const Rigidbody& body, Vector3 force, Vector3 torque, bool impulse) {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb)
        return false;
    // True means the call needs no further handling, though a kinematic body is not pushed.
    if (entry->built.isKinematic)
        return true;
    impl_->Wake(*entry);
    if (impulse) {
        entry->rb->applyTorqueImpulse(ToBullet(torque));
    } else {
        // Force and torque gather in Bullet and act in each sub-step the body takes until EndStep
        // clears them.
        entry->rb->applyCentralForce(ToBullet(force));
        entry->rb->applyTorque(ToBullet(torque));
    }
    return true;
}

void PhysicsWorld::WakeBody(const Rigidbody& body) {
    if (BodyEntry* entry = impl_->FindBody(&body); entry && entry->rb)
        impl_->Wake(*entry);
}

}  // namespace engine
