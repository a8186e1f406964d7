/*
 * Keeps a body's motion readable and writable whether or not it is being simulated. Reads prefer
 * the state the world reports and fall back to the fields held here; the velocity setters write
 * both. Forces and torques the world does not take are summed in pending fields. OnEnable joins
 * the scene's world and OnDisable leaves it, and world_ is null outside that span, so each use
 * tests it first.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    PhysicsWorld::BodyState state;
    if (world_ && world_->ReadBody(*this, state))
        return state.velocity;
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // One NaN or infinite component rejects the whole vector and leaves the previous velocity in
    // place.
    if (!Finite(velocity))
        return;
    velocity_ = velocity;
    if (world_)
        world_->SetBodyVelocity(*this, &velocity, nullptr);
}

Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld::BodyState state;
    if (world_ && world_->ReadBody(*this, state))
        return state.angularVelocity;
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (!Finite(angularVelocity))
        return;
    angularVelocity_ = angularVelocity;
    if (world_)
        world_->SetBodyVelocity(*this, nullptr, &angularVelocity);
}

// Force and Acceleration are handed to the world as a force, while Impulse and VelocityChange
// alter the velocity at once. With a mass of 2, an Acceleration of 6 becomes a force of 12, and an
// Impulse of 6 adds 3 to the velocity.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic || !Finite(force))
        return;
    float m = simulatedMass();
    switch (mode) {
        case ForceMode::Force:
            break;
        case ForceMode::Acceleration:
            force *= m;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / m);
            return;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            return;
    }
    if (!world_ || !world_->ApplyBodyForce(*this, force, Vector3::zero(), false))
        pendingForce_ += force;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic || !Finite(torque))
        return;
    bool immediate = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (immediate) {
        // Without the inertia at hand a velocity change is the plain sum; impulses go through the world.
        if (mode == ForceMode::VelocityChange || !world_ ||
            !world_->ApplyBodyForce(*this, Vector3::zero(), torque, true))
            SetAngularVelocity(angularVelocity() + torque);
        return;
    }
    if (mode == ForceMode::Acceleration)
        torque *= simulatedMass();
    if (!world_ || !world_->ApplyBodyForce(*this, Vector3::zero(), torque, false))
        pendingTorque_ += torque;
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius)
        return;
    // Strength falls off linearly: at distance 4 with radius 10 the factor is 0.6, so a force of
    // 500 pushes with 300. A radius of zero or less means no limit and full strength everywhere.
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Pushing from below the centre gives the lift explosions are expected to have.
    Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 direction = (centre - from).normalized();
    // A centre lying exactly on the shifted origin has no direction away from it, and without this
    // the push would vanish.
    if (direction == Vector3::zero())
        direction = Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld::BodyState state;
    if (world_ && world_->ReadBody(*this, state))
        return state.centerOfMass;
    return transform()->position();
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld::BodyState state;
    return world_ && world_->ReadBody(*this, state) && state.sleeping;
}

void Rigidbody::WakeUp() {
    if (world_)
        world_->WakeBody(*this);
}

void Rigidbody::OnEnable() {
    if (!scene())
        return;
    world_ = &PhysicsWorld::For(*scene());
    world_->Add(*this);
}

void Rigidbody::OnDisable() {
    // Leaves the world that was joined, not the one the current scene would give, since the object
    // may have moved to another scene. For a non-kinematic simulated body, Remove first passes its
    // last velocities to StoreVelocities.
    if (world_)
        world_->Remove(*this);
    world_ = nullptr;
}

void Rigidbody::OnTransformParentChanged() {
    // A new parent can change the write-back order of bodies and which body a collider belongs to.
    // This just marks the world, and its next Sync works both out again.
    if (world_)
        world_->HierarchyChanged();
}

}  // namespace engine
