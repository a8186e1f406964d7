#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "BulletMath.h"
#include "ContactTracker.h"
#include "ShapeFactory.h"
#include "SubSteppedWorld.h"
#include "WorldRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

// Solid contacts count while the shapes are this close; a resting body hovers about here.
constexpr float kContactSlop = 0.01f;
// A flung ragdoll's light hands hit the floor hard enough to push their joints far past the
// swing limits within one 20 ms step; six sub-steps keep them near the cone. Each sub-step
// solves the fifteen-body chains tightly enough at fifteen iterations.
constexpr int kSubSteps = 6;
constexpr int kSolverIterations = 15;
// Beyond this a ray's hit is measured again over a short span.
constexpr float kPreciseRayLength = 100.0f;

const ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

const ObjectTag* TagOf(const btBroadphaseProxy* proxy) {
    return TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Who may touch whom: the layer matrix, no pair within one body, a trigger needs a body on one
// side and a solid contact needs a dynamic body on one side.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const ObjectTag* a = TagOf(proxy0);
        const ObjectTag* b = TagOf(proxy1);
        if (!a || !b || a->empty || b->empty)
            return false;
        if (a->owner && a->owner == b->owner)
            return false;
        if (!Physics::LayersCollide(a->layer, b->layer))
            return false;
        if (a->trigger || b->trigger)
            return a->hasRigidbody || b->hasRigidbody;
        return a->dynamic || b->dynamic;
    }
};

bool SameBits(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameBits(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Per-second drag as the per-second fraction the simulation's damping removes.
float DampingFor(float drag) {
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

int DepthOf(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent())
        ++depth;
    return depth;
}

std::unordered_map<Scene*, std::unique_ptr<PhysicsWorld>>& Worlds() {
    static std::unordered_map<Scene*, std::unique_ptr<PhysicsWorld>> worlds;
    return worlds;
}

struct MaskedRayCallback : btCollisionWorld::ClosestRayResultCallback {
    MaskedRayCallback(const btVector3& from, const btVector3& to, int mask_, bool hitTriggers_)
        : ClosestRayResultCallback(from, to), mask(mask_), hitTriggers(hitTriggers_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(proxy);
        if (!tag || tag->empty || !LayerMask::Contains(mask, tag->layer))
            return false;
        return hitTriggers || !tag->trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int mask;
    bool hitTriggers;
    int childIndex = -1;
};

}  // namespace

std::string ObjectPath(const GameObject& object) {
    std::string path = object.GetName();
    for (Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->GetName() + "/" + path;
    return path;
}

std::string DescribeComponent(const Component& component, const char* typeName) {
    return std::string(typeName) + " on '" + ObjectPath(*component.gameObject()) + "'";
}

struct PhysicsWorld::Impl {
    explicit Impl(Scene& scene_) : scene(scene_) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBullet(Physics::gravity));
        world.getSolverInfo().m_numIterations = kSolverIterations;
        // Push every penetration out by position alone. Pushed out by velocity, a shallow one gets
        // a sub-step's worth of speed that outlasts it and lifts a landing ball off the floor.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        appliedGravity = Physics::gravity;
        matrixVersion = Physics::layerMatrixVersion();
    }
    ~Impl() {
        for (auto& joint : joints)
            RemoveConstraint(*joint);
        for (auto& body : bodies)
            if (body->rb)
                world.removeRigidBody(body->rb.get());
        for (auto& collider : colliders)
            if (collider->object)
                world.removeRigidBody(collider->object.get());
    }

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
    void PoseObjects();
    btTransform ColliderPose(const ColliderEntry& entry) const;
    BodySettings SettingsOf(const Rigidbody& body) const;

    // After a step.
    void WriteBack();
    void ProjectJoints();
    ContactMap CollectContacts() const;
    void AddContactPoint(ContactMap& pairs, ColliderEntry* a, ColliderEntry* b,
                         const btManifoldPoint& point) const;

    Scene& scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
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
};

// ---- Sync -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
    if (matrixVersion != Physics::layerMatrixVersion()) {
        // Pairs already in the broadphase were admitted under the old matrix: re-add everything.
        matrixVersion = Physics::layerMatrixVersion();
        for (auto& collider : colliders)
            collider->hasBuilt = false;
        for (auto& body : bodies)
            body->needsBuild = true;
    }
    if (!SameBits(appliedGravity, Physics::gravity)) {
        appliedGravity = Physics::gravity;
        world.setGravity(ToBullet(appliedGravity));
        for (auto& body : bodies)
            if (body->rb && body->built.useGravity)
                body->rb->setGravity(ToBullet(appliedGravity));
    }
    if (hierarchyDirty)
        AssignOwners();
    for (auto& collider : colliders)
        RefreshCollider(*collider);
    for (auto& body : bodies)
        RefreshBody(*body);
    for (auto& joint : joints)
        RefreshJoint(*joint);
    PoseObjects();
}

void PhysicsWorld::Impl::AssignOwners() {
    hierarchyDirty = false;
    for (auto& entry : colliders) {
        Rigidbody* body = entry->collider->attachedRigidbody();
        entry->owner = FindBody(body) ? body : nullptr;
    }
    for (auto& body : bodies)
        body->depth = DepthOf(body->body->transform());
    // Parents write their pose back before their children, so a child's world pose is final.
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& a, auto& b) { return a->depth < b->depth; });
}

void PhysicsWorld::Impl::RefreshCollider(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    ColliderKey key{collider.shape(), collider.transform()->lossyScale(), collider.isTrigger,
                    collider.gameObject()->layer(), entry.owner};
    if (entry.hasBuilt && key == entry.built)
        return;
    DetachCollider(entry);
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
        std::replace(body->children.begin(), body->children.end(), &entry,
                     static_cast<ColliderEntry*>(nullptr));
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

BodySettings PhysicsWorld::Impl::SettingsOf(const Rigidbody& body) const {
    return {body.mass,
            body.drag,
            body.angularDrag,
            body.useGravity,
            body.isKinematic,
            body.collisionDetectionMode,
            body.gameObject()->layer()};
}

void PhysicsWorld::Impl::RefreshBody(BodyEntry& entry) {
    BodySettings settings = SettingsOf(*entry.body);
    if (!entry.rb || !(settings == entry.built))
        entry.needsBuild = true;
    if (!entry.needsBuild) {
        // Colliders on child objects that moved relative to the body change its shape.
        Transform* pivot = entry.body->transform();
        Quaternion inverse = Quaternion::Inverse(pivot->rotation());
        for (ColliderEntry* child : entry.children) {
            if (!child || child->collider->gameObject() == entry.body->gameObject())
                continue;
            btTransform pose = ColliderPose(*child);
            Vector3 relative = inverse * (FromBullet(pose.getOrigin()) - pivot->position());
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

void PhysicsWorld::Impl::RemoveBodyObject(BodyEntry& entry) {
    if (!entry.rb)
        return;
    RemoveJointsOf(entry);
    world.removeRigidBody(entry.rb.get());
    entry.rb.reset();
}

void PhysicsWorld::Impl::BuildBody(BodyEntry& entry, const BodySettings& settings) {
    Rigidbody& body = *entry.body;
    if (entry.rb) {
        bool wasDynamic = !entry.built.isKinematic;
        if (wasDynamic && !settings.isKinematic)
            body.StoreVelocities(FromBullet(entry.rb->getLinearVelocity()),
                                 FromBullet(entry.rb->getAngularVelocity()));
        else if (wasDynamic)
            body.StoreVelocities(Vector3::zero(), Vector3::zero());
    }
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
    entry.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();

    btCollisionShape* shape = nullptr;
    if (entry.children.empty()) {
        if (!entry.emptyShape)
            entry.emptyShape = std::make_unique<btEmptyShape>();
        shape = entry.emptyShape.get();
    } else {
        entry.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.children.size()));
        for (ColliderEntry* child : entry.children) {
            child->shape = MakeBulletShape(child->scaled);
            child->parentBody = &entry;
            entry.compound->addChildShape(btTransform(ToBullet(child->relativeRotation),
                                                      ToBullet(child->relativePosition - entry.centerOfMass)),
                                          child->shape.get());
        }
        shape = entry.compound.get();
    }

    bool dynamic = !settings.isKinematic;
    float mass = dynamic ? std::max(settings.mass, Rigidbody::kMinimumDynamicMass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (entry.compound)
            entry.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of about half a metre
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = DampingFor(settings.drag);
    info.m_angularDamping = DampingFor(settings.angularDrag);
    info.m_friction = 0.6f;
    entry.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *entry.rb;
    btTransform pose = ToBullet(position + rotation * entry.centerOfMass, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    if (!dynamic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
    }
    if (!settings.useGravity) {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (settings.mode != CollisionDetectionMode::Discrete && entry.compound) {
        btVector3 lo, hi;
        entry.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float smallest = std::min({size.x(), size.y(), size.z()});
        rb.setCcdMotionThreshold(0.5f * smallest);
        rb.setCcdSweptSphereRadius(0.2f * smallest);
    }
    entry.tag =
        ObjectTag{nullptr, &entry, &body, settings.layer, false, true, dynamic, entry.children.empty()};
    rb.setUserPointer(&entry.tag);
    world.addRigidBody(&rb, 1, -1);
    if (dynamic) {
        rb.setLinearVelocity(ToBullet(body.storedVelocity()));
        rb.setAngularVelocity(ToBullet(body.storedAngularVelocity()));
        rb.applyCentralForce(ToBullet(body.TakePendingForce()));
        rb.applyTorque(ToBullet(body.TakePendingTorque()));
    }
    entry.built = settings;
    entry.needsBuild = false;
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
            entry->rb->setWorldTransform(pose);
            entry->rb->setInterpolationWorldTransform(pose);
            entry->rb->activate(true);
            entry->writtenPosition = position;
            entry->writtenRotation = rotation;
        }
    }
    for (auto& entry : colliders)
        if (entry->object)
            entry->object->setWorldTransform(ColliderPose(*entry));
}

// ---- Joints -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::RemoveConstraint(JointEntry& entry) {
    if (!entry.constraint)
        return;
    world.removeConstraint(entry.constraint.get());
    entry.constraint.reset();
}

void PhysicsWorld::Impl::RemoveJointsOf(const BodyEntry& body) {
    for (auto& joint : joints)
        if (joint->a == &body || joint->b == &body)
            RemoveConstraint(*joint);
}

namespace {
// The joint's frame in world space: x along the twist axis, y along the swing axis, turned about
// x to the middle of the twist range so the symmetric twist limit of the solver fits it.
btTransform JointWorldFrame(const CharacterJoint& joint) {
    Transform* t = joint.transform();
    Vector3 x = t->TransformDirection(joint.axis).normalized();
    Vector3 y = t->TransformDirection(joint.swingAxis);
    y = (y - x * Vector3::Dot(x, y)).normalized();
    Vector3 z = Vector3::Cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    float twistMiddle = 0.5f * (joint.lowTwistLimit.limit + joint.highTwistLimit.limit) * Mathf::Deg2Rad;
    btMatrix3x3 twist(btQuaternion(btVector3(1, 0, 0), twistMiddle));
    return btTransform(basis * twist, ToBullet(t->TransformPoint(joint.anchor)));
}

btTransform PivotOf(const Transform& t) {
    return ToBullet(t.position(), t.rotation());
}
}  // namespace

void PhysicsWorld::Impl::RefreshJoint(JointEntry& entry) {
    CharacterJoint& joint = *entry.joint;
    std::string problem = joint.Validate();
    if (!problem.empty()) {
        RemoveConstraint(entry);
        if (problem != entry.reportedProblem)
            Log::Error(DescribeComponent(joint, "CharacterJoint") + ": " + problem +
                       "; the joint is left out");
        entry.reportedProblem = problem;
        return;
    }
    entry.reportedProblem.clear();
    const Rigidbody* ownBody = joint.GetComponent<Rigidbody>();
    JointKey key{ownBody,
                 joint.connectedBody.get(),
                 joint.anchor,
                 joint.axis,
                 joint.swingAxis,
                 joint.lowTwistLimit.limit,
                 joint.highTwistLimit.limit,
                 joint.swing1Limit.limit,
                 joint.swing2Limit.limit};
    BodyEntry* a = FindBody(ownBody);
    BodyEntry* b = FindBody(joint.connectedBody.get());
    if (!a || !b || !a->rb || !b->rb) {
        RemoveConstraint(entry);
        return;
    }
    if (entry.constraint && key == entry.built)
        return;
    RemoveConstraint(entry);
    if (!entry.framesKnown || !(key == entry.built)) {
        btTransform frame = JointWorldFrame(joint);
        entry.frameInPivotA = PivotOf(*a->body->transform()).inverse() * frame;
        entry.frameInPivotB = PivotOf(*b->body->transform()).inverse() * frame;
        entry.framesKnown = true;
    }
    entry.a = a;
    entry.b = b;
    entry.built = key;
    btTransform frameA =
        btTransform(btQuaternion::getIdentity(), ToBullet(-a->centerOfMass)) * entry.frameInPivotA;
    btTransform frameB =
        btTransform(btQuaternion::getIdentity(), ToBullet(-b->centerOfMass)) * entry.frameInPivotB;
    entry.constraint = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, frameA, frameB);
    // Spans of zero make the solver bounce; a hundredth of a radian holds as well as none.
    auto span = [](float degrees) { return std::max(0.01f, std::fabs(degrees) * Mathf::Deg2Rad); };
    float twistSpan = span(0.5f * (joint.highTwistLimit.limit - joint.lowTwistLimit.limit));
    // The solver's first swing span is about the frame's z axis, the second about y (our swing axis).
    entry.constraint->setLimit(span(joint.swing2Limit.limit), span(joint.swing1Limit.limit), twistSpan, 0.9f,
                               0.3f, 1.0f);
    world.addConstraint(entry.constraint.get(), true);
}

void PhysicsWorld::Impl::ProjectJoints() {
    for (auto& entry : joints) {
        const CharacterJoint& joint = *entry->joint;
        if (!entry->constraint || !joint.enableProjection || entry->a->built.isKinematic)
            continue;
        btRigidBody& a = *entry->a->rb;
        btVector3 anchorA = a.getWorldTransform() * entry->constraint->getAFrame().getOrigin();
        btVector3 anchorB = entry->b->rb->getWorldTransform() * entry->constraint->getBFrame().getOrigin();
        btVector3 gap = anchorB - anchorA;
        float distance = gap.length();
        if (distance <= joint.projectionDistance || distance <= 0.0f)
            continue;
        btTransform pose = a.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + gap * (1.0f - joint.projectionDistance / distance));
        a.setWorldTransform(pose);
    }
}

// ---- After the step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
    std::vector<BodyEntry*> written;
    for (auto& entry : bodies) {
        if (!entry->rb || entry->built.isKinematic)
            continue;
        const btTransform& pose = entry->rb->getWorldTransform();
        Quaternion rotation = FromBullet(pose.getRotation());
        Vector3 position = FromBullet(pose.getOrigin()) - rotation * entry->centerOfMass;
        entry->body->transform()->SetPositionAndRotation(position, rotation);
        written.push_back(entry.get());
    }
    // Read back only once all are written: a parent's move changes its children's world pose.
    for (BodyEntry* entry : written) {
        entry->writtenPosition = entry->body->transform()->position();
        entry->writtenRotation = entry->body->transform()->rotation();
    }
}

void PhysicsWorld::Impl::AddContactPoint(ContactMap& pairs, ColliderEntry* a, ColliderEntry* b,
                                         const btManifoldPoint& point) const {
    bool trigger = a->built.trigger || b->built.trigger;
    float separation = point.getDistance();
    if (trigger ? separation >= 0.0f : separation > kContactSlop)
        return;
    // Bullet's normal points from b to a.
    Vector3 normal = FromBullet(point.m_normalWorldOnB);
    if (a->collider->GetInstanceID() > b->collider->GetInstanceID()) {
        std::swap(a, b);
        normal = -normal;
    }
    ContactKey key{a->collider->GetInstanceID(), b->collider->GetInstanceID(), trigger};
    auto [it, fresh] = pairs.try_emplace(key);
    ContactPair& pair = it->second;
    if (fresh) {
        pair.a = a->collider;
        pair.b = b->collider;
        pair.trigger = trigger;
        auto velocityOf = [this](const ColliderEntry* c) {
            BodyEntry* body = c->built.owner ? FindBody(c->built.owner) : nullptr;
            return body && body->rb ? FromBullet(body->rb->getLinearVelocity()) : Vector3::zero();
        };
        pair.relativeVelocity = velocityOf(b) - velocityOf(a);
    }
    if (trigger)
        return;
    Vector3 position =
        (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
    pair.points.push_back({position, normal, a->collider, b->collider, separation});
    pair.impulse += normal * point.getAppliedImpulse();
}

ContactMap PhysicsWorld::Impl::CollectContacts() const {
    ContactMap pairs;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const ObjectTag* tagA = TagOf(manifold->getBody0());
        const ObjectTag* tagB = TagOf(manifold->getBody1());
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderEntry* a = Resolve(tagA, point.m_index0);
            ColliderEntry* b = Resolve(tagB, point.m_index1);
            if (a && b && a != b)
                AddContactPoint(pairs, a, b, point);
        }
    }
    return pairs;
}

// ---- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
    auto& slot = Worlds()[&scene];
    if (!slot)
        slot = std::make_unique<PhysicsWorld>(scene);
    return *slot;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
    impl_->world.updateAabbs();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    impl_->Sync();
    // A contact may begin and end within one step: the step counts every contact a sub-step saw.
    ContactMap touching;
    impl_->world.StepInParts(dt, kSubSteps, [&] { AddSubStepContacts(touching, impl_->CollectContacts()); });
    impl_->ProjectJoints();
    impl_->WriteBack();
    std::vector<ContactEvent> events = impl_->contacts.Advance(std::move(touching));
    for (const ContactEvent& event : events)
        DeliverContactEvent(event);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0.0f))
        return false;
    float length = std::min(maxDistance, Physics::kUnlimitedRayLength);
    SyncTransforms();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? Physics::queriesHitTriggers
                           : triggers == QueryTriggerInteraction::Collide;
    MaskedRayCallback callback(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    float distance = callback.m_closestHitFraction * length;
    if (distance > kPreciseRayLength) {
        // Float fractions of a long ray are coarse: measure again from just before the hit.
        float back = std::min(distance, 1.0f);
        btVector3 nearFrom = ToBullet(origin + unit * (distance - back));
        btVector3 nearTo = ToBullet(origin + unit * (distance + 1.0f));
        MaskedRayCallback nearCallback(nearFrom, nearTo, layerMask, hitTriggers);
        impl_->world.rayTest(nearFrom, nearTo, nearCallback);
        if (nearCallback.hasHit()) {
            distance = distance - back + nearCallback.m_closestHitFraction * (back + 1.0f);
            callback.m_collisionObject = nearCallback.m_collisionObject;
            callback.m_hitPointWorld = nearCallback.m_hitPointWorld;
            callback.m_hitNormalWorld = nearCallback.m_hitNormalWorld;
            callback.childIndex = nearCallback.childIndex;
        }
    }
    ColliderEntry* entry = impl_->Resolve(TagOf(callback.m_collisionObject), callback.childIndex);
    if (!entry)
        return false;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld).normalized();
    hit.distance = distance;
    hit.collider = entry->collider;
    return true;
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::jointCount() const {
    return static_cast<int>(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                          [](auto& joint) { return joint->constraint != nullptr; }));
}

void PhysicsWorld::Add(Collider& collider) {
    if (impl_->FindCollider(&collider))
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    impl_->colliderIndex[&collider] = entry.get();
    impl_->colliders.push_back(std::move(entry));
    impl_->hierarchyDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderEntry* entry = impl_->FindCollider(&collider);
    if (!entry)
        return;
    impl_->DetachCollider(*entry);
    impl_->contacts.Forget(collider.GetInstanceID());
    impl_->colliderIndex.erase(&collider);
    std::erase_if(impl_->colliders, [&](auto& e) { return e.get() == entry; });
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (impl_->FindBody(&body))
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    impl_->bodyIndex[&body] = entry.get();
    impl_->bodies.push_back(std::move(entry));
    impl_->hierarchyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry)
        return;
    if (entry->rb && !entry->built.isKinematic)
        body.StoreVelocities(FromBullet(entry->rb->getLinearVelocity()),
                             FromBullet(entry->rb->getAngularVelocity()));
    impl_->RemoveBodyObject(*entry);
    for (auto& joint : impl_->joints)
        if (joint->a == entry || joint->b == entry)
            joint->a = joint->b = nullptr;
    for (auto& collider : impl_->colliders) {
        if (collider->parentBody == entry)
            collider->parentBody = nullptr;
        if (collider->built.owner == &body)
            collider->hasBuilt = false;
    }
    impl_->bodyIndex.erase(&body);
    std::erase_if(impl_->bodies, [&](auto& e) { return e.get() == entry; });
    impl_->hierarchyDirty = true;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    for (auto& entry : impl_->joints)
        if (entry->joint == &joint)
            return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    impl_->joints.push_back(std::move(entry));
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
    for (auto& entry : impl_->joints)
        if (entry->joint == &joint)
            impl_->RemoveConstraint(*entry);
    std::erase_if(impl_->joints, [&](auto& e) { return e->joint == &joint; });
}

void PhysicsWorld::HierarchyChanged() {
    impl_->hierarchyDirty = true;
}

bool PhysicsWorld::ReadBody(const Rigidbody& body, BodyState& state) const {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb)
        return false;
    const btRigidBody& rb = *entry->rb;
    state.centerOfMass = FromBullet(rb.getWorldTransform().getOrigin());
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

void PhysicsWorld::SetBodyVelocity(const Rigidbody& body, const Vector3* velocity,
                                   const Vector3* angularVelocity) {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb || entry->built.isKinematic)
        return;
    if (velocity)
        entry->rb->setLinearVelocity(ToBullet(*velocity));
    if (angularVelocity)
        entry->rb->setAngularVelocity(ToBullet(*angularVelocity));
    entry->rb->activate(true);
}

bool PhysicsWorld::ApplyBodyForce(const Rigidbody& body, Vector3 force, Vector3 torque, bool impulse) {
    BodyEntry* entry = impl_->FindBody(&body);
    if (!entry || !entry->rb)
        return false;
    if (entry->built.isKinematic)
        return true;
    if (impulse) {
        entry->rb->applyTorqueImpulse(ToBullet(torque));
    } else {
        entry->rb->applyCentralForce(ToBullet(force));
        entry->rb->applyTorque(ToBullet(torque));
    }
    entry->rb->activate(true);
    return true;
}

void PhysicsWorld::WakeBody(const Rigidbody& body) {
    if (BodyEntry* entry = impl_->FindBody(&body); entry && entry->rb)
        entry->rb->activate(true);
}

}  // namespace engine
