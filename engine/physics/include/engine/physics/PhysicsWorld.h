#pragma once

#include <memory>

#include "engine/physics/Physics.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Scene;

// The simulation of one scene. Components join the world of their scene when enabled and leave
// it when disabled or destroyed; each Step brings the world in line with the scene (transforms
// of kinematic bodies, changed fields, layers), advances it, writes dynamic poses back and then
// delivers trigger and collision events.
class PhysicsWorld {
public:
    // The world of a scene, made on first use and released with the scene, after the scene's
    // objects have left it. A later scene at the same address gets a world of its own.
    static PhysicsWorld& For(Scene& scene);
    // How many worlds are alive, those still held by objects of destroyed scenes included.
    static int liveWorldCount();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of dt seconds of game time.
    void Step(float dt);
    // Brings bodies in line with their components and transforms without stepping.
    void SyncTransforms();
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);

    int bodyCount() const;
    int colliderCount() const;
    int jointCount() const;
    // No collider, body or joint belongs to it.
    bool empty() const;

    // Component hooks.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    // Some object's parent changed: recompute which body every collider belongs to.
    void HierarchyChanged();
    // The simulation's state of a body, none while it is not built.
    struct BodyState {
        Vector3 velocity;
        Vector3 angularVelocity;
        Vector3 centerOfMass;
        bool sleeping = false;
    };
    bool ReadBody(const Rigidbody& body, BodyState& state) const;
    void SetBodyVelocity(const Rigidbody& body, const Vector3* velocity, const Vector3* angularVelocity);
    // False while the body is not built yet.
    bool ApplyBodyForce(const Rigidbody& body, Vector3 force, Vector3 torque, bool impulse);
    void WakeBody(const Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
