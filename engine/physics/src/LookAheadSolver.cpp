#include "LookAheadSolver.h"

#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

// How many sub-steps' worth of approach a point is solved ahead of, as impulses within the
// sub-step may still speed the pair up; and the distance within which points are always solved
// (resting contacts hover within it).
constexpr btScalar kLookAheadSubSteps = 1.5f;
constexpr btScalar kAlwaysSolved = 0.005f;

// The fastest any point of the object moves: its centre's speed and its turn at its reach.
btVector3 VelocityOf(const btCollisionObject* object, btScalar& spinReach) {
    spinReach = 0;
    const btRigidBody* rb = btRigidBody::upcast(object);
    if (!rb || rb->isStaticObject())
        return {0, 0, 0};
    const ObjectTag* tag = TagOf(object);
    if (tag && tag->body)
        spinReach = rb->getAngularVelocity().length() * tag->body->reach;
    return rb->getLinearVelocity();
}

}  // namespace

void LookAheadSolver::convertContacts(btPersistentManifold** manifolds, int count,
                                      const btContactSolverInfo& info) {
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = manifolds[i];
        btScalar spinA, spinB;
        btVector3 velocityA = VelocityOf(manifold->getBody0(), spinA);
        btVector3 velocityB = VelocityOf(manifold->getBody1(), spinB);
        btScalar closing = (velocityA - velocityB).length() + spinA + spinB;
        manifold->setContactProcessingThreshold(kAlwaysSolved +
                                                closing * info.m_timeStep * kLookAheadSubSteps);
    }
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
}

}  // namespace engine
