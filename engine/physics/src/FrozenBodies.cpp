#include "SubStepPlan.h"

#include "BulletMath.h"

namespace engine {

FrozenBodies::FrozenBodies(const std::vector<btRigidBody*>& bodies) {
    saved_.reserve(bodies.size());
    for (btRigidBody* body : bodies) {
        // A sleeping body already stands still, and left asleep it wakes as usual when a body of
        // the pass runs into it; frozen, it would only be an obstacle that nothing can wake.
        if (body->getActivationState() == ISLAND_SLEEPING)
            continue;
        btScalar inverseMass = body->getInvMass();
        saved_.push_back({body, body->getActivationState(), body->getDeactivationTime(),
                          body->getCollisionFlags(), inverseMass != 0 ? 1 / inverseMass : 0,
                          Inverted(body->getInvInertiaDiagLocal())});
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_SIMULATION);
    }
}

FrozenBodies::~FrozenBodies() {
    for (const Saved& s : saved_) {
        s.body->setMassProps(s.mass, s.inertia);
        s.body->setCollisionFlags(s.collisionFlags);
        s.body->updateInertiaTensor();
        s.body->forceActivationState(s.activationState);
        s.body->setDeactivationTime(s.deactivationTime);
    }
}

}  // namespace engine
