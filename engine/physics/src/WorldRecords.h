#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "BodyRest.h"
#include "ScaledShape.h"
#include "SwingTwistJoint.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct BodyEntry;
struct ColliderEntry;

// What the pair filter, the ray cast and the contact reader need to know about a simulation
// object; every object's user pointer points to one.
struct ObjectTag {
    ColliderEntry* collider = nullptr;  // an object of its own: static collider or trigger
    BodyEntry* body = nullptr;          // a Rigidbody with its solid colliders
    const Rigidbody* owner = nullptr;   // the body it moves with
    int layer = 0;
    bool trigger = false;
    bool hasRigidbody = false;
    bool dynamic = false;
    bool empty = false;  // a body without solid colliders touches nothing
};

// The settings of a collider that the built simulation object reflects.
struct ColliderKey {
    ColliderShape shape;
    Vector3 scale;
    bool trigger = false;
    int layer = 0;
    const Rigidbody* owner = nullptr;
    bool operator==(const ColliderKey&) const = default;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    ColliderKey built;
    bool hasBuilt = false;
    bool valid = false;
    std::string reportedProblem;
    const Rigidbody* owner = nullptr;
    ScaledShape scaled;
    std::unique_ptr<btCollisionShape> shape;
    // A static collider or a trigger is its own object; a solid collider of a body is a child of
    // the body's compound (or the body's own shape when it is the only one) instead.
    std::unique_ptr<btRigidBody> object;
    ObjectTag tag;
    BodyEntry* parentBody = nullptr;
    Vector3 relativePosition;
    Quaternion relativeRotation;
};

struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    int layer = 0;
    bool operator==(const BodySettings&) const = default;
};

struct BodyEntry {
    Rigidbody* body = nullptr;
    BodySettings built;
    bool needsBuild = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btRigidBody> rb;
    // Index = child index in the compound; none where a collider left since the last build.
    std::vector<ColliderEntry*> children;
    // Shapes of colliders that left, still referenced by the compound until it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // Centre of mass relative to the object's pivot, in the object's rotated frame.
    Vector3 centerOfMass;
    ObjectTag tag;
    int depth = 0;
    // How far the body's shape reaches from its centre of mass.
    float reach = 0.0f;
    // The inertia its shape and mass give it, and how many joints hold it (which stiffen it).
    btVector3 shapeInertia{0, 0, 0};
    int jointCount = 0;
    // The body's number among those the step's sub-steps are planned for; -1 when not one.
    int planSlot = -1;
    // The pose last written to the transform: anything else there was set by hand.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    BodyRest rest;
};

struct JointKey {
    const Rigidbody* a = nullptr;
    const Rigidbody* b = nullptr;
    Vector3 anchor, axis, swingAxis;
    float lowTwist = 0, highTwist = 0, swing1 = 0, swing2 = 0;
    bool operator==(const JointKey&) const = default;
};

// What a joint's check depends on: its key and the fields only the check reads.
struct JointCheck {
    JointKey key;
    float projectionDistance = 0;
    bool operator==(const JointCheck&) const = default;
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<SwingTwistJoint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    JointKey built;
    bool framesKnown = false;
    // The joint frame relative to each object's pivot, fixed when the joint is first made.
    btTransform frameInPivotA, frameInPivotB;
    // The settings last checked and what was wrong with them (empty when nothing).
    JointCheck lastChecked;
    bool checked = false;
    std::string reportedProblem;
};

// "BoxCollider on 'Level/Enemy/Hips'": for messages.
std::string DescribeComponent(const Component& component, const char* typeName);
std::string ObjectPath(const GameObject& object);

}  // namespace engine
