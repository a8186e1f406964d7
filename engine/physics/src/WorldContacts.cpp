/*
 * Turns Bullet's contact manifolds into one ContactPair per pair of colliders. CollectContacts
 * walks the manifolds, resolves each point to its two colliders and hands it to AddContactPoint,
 * which files it in the caller's map. Called with the same map and a new subStep number, it
 * replaces a pair's points but goes on adding to its impulse.
 */
#include "BulletMath.h"
#include "PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::AddContactPoint(ContactMap& pairs, int subStep, ColliderEntry* a, ColliderEntry* b,
                                         const btManifoldPoint& point) const {
    bool trigger = a->built.trigger || b->built.trigger;
    float separation = point.getDistance();
    // Triggers need real overlap, while solid pairs also count across a gap of up to kContactSlop.
    if (trigger ? separation >= 0.0f : separation > kContactSlop)
        return;
    // Bullet's normal points from b to a.
    Vector3 normal = FromBullet(point.m_normalWorldOnB);
    // The lower instance ID goes first, so a pair has one key whichever way round Bullet reports
    // it, and the normal flips to match.
    if (a->collider->GetInstanceID() > b->collider->GetInstanceID()) {
        std::swap(a, b);
        normal = -normal;
    }
    ContactKey key{a->collider->GetInstanceID(), b->collider->GetInstanceID(), trigger};
    auto [it, fresh] = pairs.try_emplace(key);
    ContactPair& pair = it->second;
    if (!fresh && pair.subStep != subStep) {
        // A later sub-step: its points replace the earlier ones, its impulse adds to theirs.
        pair.points.clear();
        fresh = true;
    }
    if (fresh) {
        BodyEntry* bodyA = a->built.owner ? FindBody(a->built.owner) : nullptr;
        BodyEntry* bodyB = b->built.owner ? FindBody(b->built.owner) : nullptr;
        // Only linear velocity counts here, and a collider without a body counts as standing
        // still.
        auto velocityOf = [](const BodyEntry* body) {
            return body && body->rb ? FromBullet(body->rb->getLinearVelocity()) : Vector3::zero();
        };
        pair.a = a->collider;
        pair.b = b->collider;
        pair.bodyA = bodyA ? bodyA->body : nullptr;
        pair.bodyB = bodyB ? bodyB->body : nullptr;
        pair.trigger = trigger;
        pair.subStep = subStep;
        pair.relativeVelocity = velocityOf(bodyB) - velocityOf(bodyA);
    }
    if (trigger)
        return;
    // The midpoint is unaffected by the swap above.
    Vector3 position =
        (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
    pair.points.push_back({position, normal, a->collider, b->collider, separation});
    // The sum is the push on pair.a: impulses of 2 and 3 along one normal in two sub-steps give 5.
    pair.impulse += normal * point.getAppliedImpulse();
}

void PhysicsWorld::Impl::CollectContacts(ContactMap& pairs, int subStep) const {
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A frozen body's contacts are its own pass's (SubStepPlan.h), not this one's.
        if (manifold->getBody0()->getActivationState() == DISABLE_SIMULATION ||
            manifold->getBody1()->getActivationState() == DISABLE_SIMULATION)
            continue;
        const ObjectTag* tagA = TagOf(manifold->getBody0());
        const ObjectTag* tagB = TagOf(manifold->getBody1());
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderEntry* a = Resolve(tagA, point.m_index0);
            ColliderEntry* b = Resolve(tagB, point.m_index1);
            // Points whose two sides resolve to the same collider, or to none, are dropped.
            if (a && b && a != b)
                AddContactPoint(pairs, subStep, a, b, point);
        }
    }
}

}  // namespace engine
