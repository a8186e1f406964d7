#include "SubStepPlan.h"

namespace engine {

FrozenBodies::FrozenBodies(const std::vector<btRigidBody*>& bodies) {
    saved_.reserve(bodies.size());
    for (btRigidBody* body : bodies) {
        saved_.push_back({body, body->getActivationState(), body->getDeactivationTime(),
                          body->getLinearDamping(), body->getAngularDamping()});
        // Bullet damps every dynamic body each sub-step, simulated or not.
        body->setDamping(0, 0);
        body->forceActivationState(DISABLE_SIMULATION);
    }
}

FrozenBodies::~FrozenBodies() {
    for (const Saved& s : saved_) {
        s.body->forceActivationState(s.activationState);
        s.body->setDeactivationTime(s.deactivationTime);
        s.body->setDamping(s.linearDamping, s.angularDamping);
    }
}

}  // namespace engine
