#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// The constraint solver, taking into each sub-step only the contact points that can close within
// it. Contacts are found while the shapes are still a few centimetres apart, so that a fast limb
// is slowed before it reaches the floor (PhysicsWorld.cpp); but most such points belong to
// limbs lying near each other or drifting past, which cannot meet within a few milliseconds, and
// each point costs the solver three rows. A pair's points further apart than the pair's fastest
// relative motion covers in the sub-step (and a little more) stay in its manifold, for contact
// reports and later sub-steps, and are left out of this one's solve.
class LookAheadSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count,
                         const btContactSolverInfo& info) override;
};

}  // namespace engine
