#pragma once

#include <btBulletDynamicsCommon.h>

#include "ObstacleWakes.h"

namespace engine {

// A dynamics world that cuts each step it is given into equal sub-steps and calls back after each
// one. Bullet's own sub-stepping instead counts sub-steps out of time it carries over from step
// to step, while the frame loop already hands us whole fixed steps. A step may be run in passes,
// each over the bodies the others leave frozen (SubStepPlan.h) and cut into its own number of
// sub-steps: BeginStep, one SubSteps per pass, EndStep.
class SubSteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void BeginStep(btScalar dt) {
        // Kinematic bodies get the velocity of their move over the whole step, as in one step.
        saveKinematicState(dt);
        applyGravity();
    }

    template <typename AfterSubStep>
    void SubSteps(btScalar dt, int parts, AfterSubStep afterSubStep) {
        btScalar part = dt / static_cast<btScalar>(parts);
        for (int i = 0; i < parts; ++i) {
            // The pass's first sub-step looks at what the obstacles touch; the later ones keep
            // to what it found.
            obstacleWakes_.SetLooking(i == 0);
            internalSingleStepSimulation(part);
            afterSubStep();
        }
    }

    void EndStep() { clearForces(); }

    ObstacleWakes& obstacleWakes() { return obstacleWakes_; }

protected:
    // The island builder runs within the solver's set-up: kinematic bodies wake only what they
    // push (ObstacleWakes.h).
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        obstacleWakes_.Begin(*getDispatcher());
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        obstacleWakes_.End();
    }

private:
    ObstacleWakes obstacleWakes_;
};

}  // namespace engine
