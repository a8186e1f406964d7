#pragma once

// The inside of a PhysicsWorld, shared by the files that each handle one part of it: the world
// itself (PhysicsWorld.cpp), colliders, bodies, joints, contacts and queries.

#include <memory>
#include <unordered_map>
#include <vector>

#include "CapsuleBoxAlgorithm.h"
#include "ContactTracker.h"
#include "LookAheadSolver.h"
#include "RestingGroups.h"
#include "SubStepDispatcher.h"
#include "SubStepPlan.h"
#include "SubSteppedWorld.h"
#include "WorldRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Scene;

// Solid contacts count while the shapes are this close; a resting body hovers about here.
constexpr float kContactSlop = 0.01f;

inline const ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

inline const ObjectTag* TagOf(const btBroadphaseProxy* proxy) {
    return TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Who may touch whom: the layer matrix, no pair within one body, a trigger needs a body on one
// side and a solid contact needs a dynamic body on one side.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

inline bool SameBits(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameBits(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

struct PhysicsWorld::Impl {
    explicit Impl(Scene& scene_);
    ~Impl();

    // Finding entries.
    BodyEntry* FindBody(const Rigidbody* body) const {
        auto it = bodyIndex.find(body);
        return it == bodyIndex.end() ? nullptr : it->second;
    }
    ColliderEntry* FindCollider(const Collider* collider) const {
        auto it = colliderIndex.find(collider);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    ColliderEntry* Resolve(const ObjectTag* tag, int childIndex) const {
        if (!tag)
            return nullptr;
        if (tag->collider)
            return tag->collider;
        if (!tag->body)
            return nullptr;
        auto& children = tag->body->children;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
            return children[childIndex];
        return children.size() == 1 ? children.front() : nullptr;
    }

    // Bringing the simulation in line with the scene.
    void Sync();
    void AssignOwners();
    void RefreshCollider(ColliderEntry& entry);
    void DetachCollider(ColliderEntry& entry);
    void BuildOwnObject(ColliderEntry& entry);
    void RefreshBody(BodyEntry& entry);
    void BuildBody(BodyEntry& entry, const BodySettings& settings);
    void RemoveBodyObject(BodyEntry& entry);
    void RefreshJoint(JointEntry& entry);
    void RemoveConstraint(JointEntry& entry);
    void RemoveJointsOf(const BodyEntry& body);
    void RefreshInertia(BodyEntry& body);
    void PoseObjects();
    btTransform ColliderPose(const ColliderEntry& entry) const;
    BodySettings SettingsOf(const Rigidbody& body) const;

    // Wakes the body, and its group if it is parked (RestingGroups.h).
    void Wake(BodyEntry& entry) {
        resting.Wake(entry);
        if (entry.rb)
            entry.rb->activate(true);
    }

    // The passes of the coming step and the sub-steps of each (WorldSubSteps.cpp).
    SubStepPlan PlanSubSteps(float dt);

    // Rolling friction for the limbs coming to rest, before a step (WorldJoints.cpp).
    void UpdateRollingFriction();

    // After each sub-step: the joints held by moving their bodies (JointPositionCorrection.cpp).
    void CorrectJointPositions();

    // After a step.
    void WriteBack();
    void ProjectJoints();
    // Adds what the sub-step's manifolds hold to the step's contacts.
    void CollectContacts(ContactMap& pairs, int subStep) const;
    void AddContactPoint(ContactMap& pairs, int subStep, ColliderEntry* a, ColliderEntry* b,
                         const btManifoldPoint& point) const;

    Scene& scene;
    btDefaultCollisionConfiguration configuration;
    // Registered with the dispatcher, so made before and gone after it.
    CapsuleBoxAlgorithm::CreateFunc capsuleBox{false}, boxCapsule{true};
    SubStepDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    LookAheadSolver solver;
    SubSteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::unordered_map<const Collider*, ColliderEntry*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodyIndex;
    bool hierarchyDirty = true;
    unsigned matrixVersion = 0;
    Vector3 appliedGravity;
    ContactTracker contacts;
    RestingGroups resting;
};

}  // namespace engine
