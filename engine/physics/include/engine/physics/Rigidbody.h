#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Discrete steps may let fast bodies pass through thin ones; the continuous modes sweep the body
// between steps (all three map onto the same swept-sphere test of the simulation).
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// A simulated body. Its colliders are those on its object and on children that have no body of
// their own. A kinematic body follows its transform before each step; a dynamic body writes its
// pose to the transform after each step (and is moved along when the transform is set by hand).
// Field changes take effect at the next step.
class Rigidbody : public Component {
public:
    // A dynamic body lighter than this is simulated with this mass: the solver cannot keep joints
    // between bodies of very different masses together.
    static constexpr float kMinimumDynamicMass = 0.1f;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    static void DescribeType(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    }

    // A velocity given to a kinematic body is kept and taken when the body turns dynamic.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Degrees are the engine's unit for angles, but angular velocity is in radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    // Ignored by kinematic bodies. Force and Acceleration act over the next step; Impulse and
    // VelocityChange change the velocity at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from position that falls off linearly to nothing at radius (radius 0: no
    // fall-off). upwardsModifier moves the centre of the push down, lifting the body more.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    // World internals: the state kept while the body is not in a world.
    Vector3 storedVelocity() const { return velocity_; }
    Vector3 storedAngularVelocity() const { return angularVelocity_; }
    void StoreVelocities(Vector3 velocity, Vector3 angularVelocity) {
        velocity_ = velocity;
        angularVelocity_ = angularVelocity;
    }
    Vector3 TakePendingForce() { return std::exchange(pendingForce_, Vector3()); }
    Vector3 TakePendingTorque() { return std::exchange(pendingTorque_, Vector3()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    float simulatedMass() const { return mass < kMinimumDynamicMass ? kMinimumDynamicMass : mass; }

    PhysicsWorld* world_ = nullptr;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Forces given before the body joined the world.
    Vector3 pendingForce_;
    Vector3 pendingTorque_;
};

}  // namespace engine
