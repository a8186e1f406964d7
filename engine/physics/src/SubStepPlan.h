#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

// How finely each part of the world is stepped. Bodies that are jointed together or close enough
// to touch within the step form a group, and each group gets as many sub-steps as it needs;
// the step runs once per distinct count, in a pass that leaves every body of the other groups
// frozen (FrozenBodies), so a landing ragdoll is cut into two sub-steps while a resting one, or
// the fighter's limbs, take one.
struct SubStepPass {
    int parts = 1;
    std::vector<btRigidBody*> frozen;  // awake bodies of the other groups
};

struct SubStepPlan {
    std::vector<SubStepPass> passes;  // fewest sub-steps first; at least one
};

// Holds bodies out of a pass while it lives: they stand as kinematic bodies do, moving at their
// velocity for the solver but neither integrated nor pushed, so a body of the pass that touches
// one meets a solid obstacle; pairs of them are not collided (Bullet's DISABLE_SIMULATION).
// Nothing of theirs changes meanwhile: not their velocity nor their progress towards sleep.
class FrozenBodies {
public:
    explicit FrozenBodies(const std::vector<btRigidBody*>& bodies);
    ~FrozenBodies();
    FrozenBodies(const FrozenBodies&) = delete;
    FrozenBodies& operator=(const FrozenBodies&) = delete;

private:
    struct Saved {
        btRigidBody* body;
        int activationState;
        btScalar deactivationTime;
        int collisionFlags;
        btScalar mass;
        btVector3 inertia;
    };
    std::vector<Saved> saved_;
};

}  // namespace engine
