#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"
#include "SwingTwistJoint.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

// Gauss-Seidel passes over all joints after each sub-step. A third pass holds a landing's cones
// only a few tenths of a degree closer for a tenth more of the step's cost.
constexpr int kPositionPasses = 2;
constexpr float kJointedRollingFriction = 0.05f;
// A jointed body moving slower than this (m/s, rad/s) is coming to rest: Bullet's own sleeping
// thresholds are 0.8 and 1.0.
constexpr float kRestingSpeed = 1.0f;
constexpr float kRestingSpin = 2.0f;
// A jointed body turns as if its inertia were this many times what its shape gives it. A hand
// weighs a tenth of the arm it hangs on and, being small, resists turning a hundred times less:
// the solver's impulses cannot balance such a pair within a few iterations, and a landing on
// the hands bent them far past their limits. Heavier-turning limbs still swing and tumble
// freely, a little more slowly, and hold their cones.
constexpr float kJointedInertiaScale = 3.0f;

// The joint's frame in world space: x along the twist axis, y along the swing axis.
btTransform JointWorldFrame(const CharacterJoint& joint) {
    Transform* t = joint.transform();
    Vector3 x = t->TransformDirection(joint.axis).normalized();
    Vector3 y = t->TransformDirection(joint.swingAxis);
    y = (y - x * Vector3::Dot(x, y)).normalized();
    Vector3 z = Vector3::Cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBullet(t->TransformPoint(joint.anchor)));
}

btTransform PivotOf(const Transform& t) {
    return ToBullet(t.position(), t.rotation());
}

}  // namespace

void PhysicsWorld::Impl::RemoveConstraint(JointEntry& entry) {
    if (!entry.constraint)
        return;
    // The bodies' mass and inertia change below: a parked group takes back its own first.
    for (BodyEntry* body : {entry.a, entry.b})
        if (body)
            resting.Wake(*body);
    world.removeConstraint(entry.constraint.get());
    entry.constraint.reset();
    for (BodyEntry* body : {entry.a, entry.b}) {
        if (body && --body->jointCount == 0)
            RefreshInertia(*body);
    }
}

void PhysicsWorld::Impl::RefreshInertia(BodyEntry& body) {
    if (!body.rb || body.built.isKinematic)
        return;
    float scale = body.jointCount > 0 ? kJointedInertiaScale : 1.0f;
    body.rb->setMassProps(body.rb->getMass(), body.shapeInertia * scale);
    body.rb->updateInertiaTensor();
}

void PhysicsWorld::Impl::RemoveJointsOf(const BodyEntry& body) {
    for (auto& joint : joints)
        if (joint->a == &body || joint->b == &body)
            RemoveConstraint(*joint);
}

void PhysicsWorld::Impl::RefreshJoint(JointEntry& entry) {
    CharacterJoint& joint = *entry.joint;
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
    // The settings are checked again only when one they depend on changed.
    JointCheck check{key, joint.projectionDistance};
    if (!entry.checked || !(check == entry.lastChecked)) {
        entry.lastChecked = check;
        entry.checked = true;
        std::string problem = joint.Validate();
        if (!problem.empty() && problem != entry.reportedProblem)
            Log::Error(DescribeComponent(joint, "CharacterJoint") + ": " + problem +
                       "; the joint is left out");
        entry.reportedProblem = std::move(problem);
    }
    if (!entry.reportedProblem.empty()) {
        RemoveConstraint(entry);
        return;
    }
    BodyEntry* a = FindBody(ownBody);
    BodyEntry* b = FindBody(joint.connectedBody.get());
    if (!a || !b || !a->rb || !b->rb) {
        RemoveConstraint(entry);
        return;
    }
    if (entry.constraint && key == entry.built)
        return;
    RemoveConstraint(entry);
    resting.Wake(*a);
    resting.Wake(*b);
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
    // Spans of zero make the solver bounce; a hundredth of a radian holds as well as none.
    auto span = [](float degrees) { return std::max(0.01f, std::fabs(degrees) * Mathf::Deg2Rad); };
    float lowTwist = joint.lowTwistLimit.limit * Mathf::Deg2Rad;
    float highTwist = std::max(joint.highTwistLimit.limit * Mathf::Deg2Rad, lowTwist + 0.02f);
    // The frame's y axis is our swing axis (swing1), z their common normal (swing2).
    entry.constraint =
        std::make_unique<SwingTwistJoint>(*a->rb, *b->rb, frameA, frameB, span(joint.swing1Limit.limit),
                                          span(joint.swing2Limit.limit), lowTwist, highTwist);
    world.addConstraint(entry.constraint.get(), true);
    for (BodyEntry* body : {a, b})
        if (++body->jointCount == 1)
            RefreshInertia(*body);
}

// A limb lying on the floor would otherwise rock about its length for ever between its twist
// limits and keep the whole body awake; rolling friction lets a settled body fall asleep. It costs
// three more solver rows per contact point, so only limbs coming to rest get it: a tumbling one
// would not be held back by it anyway. A contact point takes its friction when it is made, so
// the points already made are brought in line as well.
void PhysicsWorld::Impl::UpdateRollingFriction() {
    bool changed = false;
    for (auto& body : bodies) {
        if (!body->rb || body->built.isKinematic || body->jointCount == 0)
            continue;
        btRigidBody& rb = *body->rb;
        bool resting = rb.getLinearVelocity().length2() < kRestingSpeed * kRestingSpeed &&
                       rb.getAngularVelocity().length2() < kRestingSpin * kRestingSpin;
        float wanted = resting ? kJointedRollingFriction : 0.0f;
        if (rb.getRollingFriction() != wanted) {
            rb.setRollingFriction(wanted);
            changed = true;
        }
    }
    if (!changed)
        return;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        btScalar combined = btManifoldResult::calculateCombinedRollingFriction(a, b);
        for (int j = 0; j < manifold->getNumContacts(); ++j)
            manifold->getContactPoint(j).m_combinedRollingFriction = combined;
    }
}

void PhysicsWorld::Impl::CorrectJointPositions() {
    for (int pass = 0; pass < kPositionPasses; ++pass) {
        bool moved = false;
        for (auto& entry : joints)
            if (entry->constraint && entry->constraint->CorrectPositions(pass > 0))
                moved = true;
        if (!moved)
            break;
    }
    for (auto& entry : joints)
        if (entry->constraint)
            entry->constraint->EndCorrections();
}

void PhysicsWorld::Impl::ProjectJoints() {
    for (auto& entry : joints) {
        const CharacterJoint& joint = *entry->joint;
        if (!entry->constraint || !joint.enableProjection || entry->a->built.isKinematic)
            continue;
        btRigidBody& a = *entry->a->rb;
        btVector3 anchorA = a.getWorldTransform() * entry->constraint->frameA().getOrigin();
        btVector3 anchorB = entry->b->rb->getWorldTransform() * entry->constraint->frameB().getOrigin();
        btVector3 gap = anchorB - anchorA;
        float distance = gap.length();
        if (distance <= joint.projectionDistance || distance <= 0.0f)
            continue;
        btTransform pose = a.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + gap * (1.0f - joint.projectionDistance / distance));
        a.setWorldTransform(pose);
    }
}

}  // namespace engine
