#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// A dynamics world that cuts each step it is given into exactly `parts` equal sub-steps and calls
// back after each one. Bullet's own sub-stepping instead counts sub-steps out of time it carries
// over from step to step, while the frame loop already hands us whole fixed steps.
class SubSteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    template <typename AfterSubStep>
    void StepInParts(btScalar dt, int parts, AfterSubStep afterSubStep) {
        // Kinematic bodies get the velocity of their move over the whole step, as in one step.
        saveKinematicState(dt);
        applyGravity();
        btScalar part = dt / static_cast<btScalar>(parts);
        for (int i = 0; i < parts; ++i) {
            internalSingleStepSimulation(part);
            afterSubStep();
        }
        clearForces();
    }
};

}  // namespace engine
