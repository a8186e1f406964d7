#include "SubStepDispatcher.h"

namespace engine {

namespace {

bool Reusable(const btCollisionObject* object) {
    return !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
           !object->getCollisionShape()->isCompound();
}

// Static and kinematic objects, and triggers, keep the pose they were given for the whole step,
// so a pair of them (only triggers pair up so) finds in a later sub-step what it found in the
// first: the fighter's own limbs, which overlap each other, are dozens of such pairs.
bool StandsStill(const btBroadphasePair& pair) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    return a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject();
}

}  // namespace

SubStepDispatcher::SubStepDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&SubStepDispatcher::NearCallback);
}

void SubStepDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<SubStepDispatcher&>(dispatcher);
    if (self.reuse != ContactReuse::None && StandsStill(pair))
        return;
    if (self.reuse == ContactReuse::All && self.RefreshTouching(pair))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool SubStepDispatcher::RefreshTouching(btBroadphasePair& pair) {
    if (!pair.m_algorithm)
        return false;
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!Reusable(a) || !Reusable(b) || !needsCollision(a, b))
        return false;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    bool touching = false;
    for (int i = 0; i < manifolds_.size(); ++i)
        touching = touching || manifolds_[i]->getNumContacts() > 0;
    if (!touching)
        return false;
    for (int i = 0; i < manifolds_.size(); ++i) {
        btPersistentManifold* manifold = manifolds_[i];
        manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(),
                                       manifold->getBody1()->getWorldTransform());
    }
    return true;
}

}  // namespace engine
