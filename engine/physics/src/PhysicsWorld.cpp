#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Six iterations leave little of a landing's joint overshoot for the position correction after
// each sub-step (JointPositionCorrection.cpp) at one or two sub-steps a step (WorldSubSteps.cpp),
// given the look-ahead of joint limits and contacts and the steadier limbs (WorldJoints.cpp): a
// landing bends a limb at most two degrees past its cone and opens a joint by half a centimetre.
// At four the correction's passes cannot keep up; eight hold a little better for a tenth more.
constexpr int kSolverIterations = 6;
// Contacts are found while the shapes are still this far apart, and the solver lets them close
// no faster than to touch within the sub-step: a limb falling onto the floor is slowed before it
// sinks in, instead of being pushed out afterwards with a kick that bends its joints. Bullet's
// default scales the distance to each shape's size, a few millimetres for a hand.
constexpr float kContactLookAhead = 0.05f;
// How much of a joint's anchor drift the solver corrects per sub-step: Bullet's 0.2 leaves the
// limbs of a landing ragdoll a few centimetres apart.
constexpr float kJointErrorReduction = 0.5f;

int DepthOf(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent())
        ++depth;
    return depth;
}

// Made once and never destroyed: a scene that outlives the other statics still finds it when it
// is destroyed and lets go of its world.
std::unordered_map<Scene*, std::unique_ptr<PhysicsWorld>>& Worlds() {
    static auto* worlds = new std::unordered_map<Scene*, std::unique_ptr<PhysicsWorld>>;
    return *worlds;
}

// Worlds of destroyed scenes that objects moved to another scene still belong to; each goes once
// the last of them has left.
std::vector<std::unique_ptr<PhysicsWorld>>& Orphans() {
    static auto* orphans = new std::vector<std::unique_ptr<PhysicsWorld>>;
    return *orphans;
}

void Release(Scene& scene) {
    auto it = Worlds().find(&scene);
    if (it == Worlds().end())
        return;
    std::unique_ptr<PhysicsWorld> world = std::move(it->second);
    Worlds().erase(it);
    if (!world->empty())
        Orphans().push_back(std::move(world));
}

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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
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

// ---- The world ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& scene_) : scene(scene_) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    world.setGravity(ToBullet(Physics::gravity));
    world.getSolverInfo().m_numIterations = kSolverIterations;
    world.getSolverInfo().m_erp = kJointErrorReduction;
    // Push every penetration out by position alone. Pushed out by velocity, a shallow one gets
    // a sub-step's worth of speed that outlasts it and lifts a landing ball off the floor.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    gContactBreakingThreshold = kContactLookAhead;
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() &
                                  ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    appliedGravity = Physics::gravity;
    matrixVersion = Physics::layerMatrixVersion();
}
PhysicsWorld::Impl::~Impl() {
    for (auto& joint : joints)
        RemoveConstraint(*joint);
    for (auto& body : bodies)
        if (body->rb)
            world.removeRigidBody(body->rb.get());
    for (auto& collider : colliders)
        if (collider->object)
            world.removeRigidBody(collider->object.get());
}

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

// ---- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
    auto& slot = Worlds()[&scene];
    if (!slot) {
        std::erase_if(Orphans(), [](auto& orphan) { return orphan->empty(); });
        slot = std::make_unique<PhysicsWorld>(scene);
        scene.WhenDestroyed([&scene] { Release(scene); });
    }
    return *slot;
}

int PhysicsWorld::liveWorldCount() {
    return static_cast<int>(Worlds().size() + Orphans().size());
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
    impl_->UpdateRollingFriction();
    impl_->resting.WakeReached(impl_->bodies, impl_->broadphase, impl_->filter, dt);
    SubStepPlan plan = impl_->PlanSubSteps(dt);
    int subStep = 0;
    impl_->world.BeginStep(dt);
    for (const SubStepPass& pass : plan.passes) {
        FrozenBodies frozen(pass.frozen);
        for (auto& joint : impl_->joints)
            if (joint->constraint)
                joint->constraint->BeginStep(dt / static_cast<float>(pass.parts));
        // A pass's bodies meet their pairs for the first time this step; pairs of static and
        // kinematic objects alone stand as the first pass found them.
        impl_->dispatcher.reuse = subStep == 0 ? ContactReuse::None : ContactReuse::StillPairs;
        impl_->world.SubSteps(dt, pass.parts, [&] {
            impl_->CorrectJointPositions();
            impl_->CollectContacts(touching, subStep++);
            // Later sub-steps carry touching pairs' contacts over.
            impl_->dispatcher.reuse = ContactReuse::All;
        });
    }
    impl_->world.EndStep();
    impl_->resting.WakePushed(impl_->world.obstacleWakes().TakePushed());
    impl_->dispatcher.reuse = ContactReuse::None;
    impl_->ProjectJoints();
    impl_->WriteBack();
    impl_->resting.Watch(impl_->bodies, impl_->joints, dt);
    std::vector<ContactEvent> events = impl_->contacts.Advance(std::move(touching));
    for (const ContactEvent& event : events)
        DeliverContactEvent(event);
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
bool PhysicsWorld::empty() const {
    return impl_->colliders.empty() && impl_->bodies.empty() && impl_->joints.empty();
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

}  // namespace engine
