#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Who a kinematic body wakes. Bullet's island builder wakes every dynamic body that shares a
// contact manifold with an awake kinematic one, every sub-step, whether the two touch or not and
// whether the kinematic body moves or not; a manifold lives as long as their bounds overlap. An
// animated character standing beside a heap of ragdolls, or a group standing frozen through
// another group's pass (SubStepPlan.h), would keep the heap awake for ever. Here a kinematic body
// wakes a body only where it touches it while moving against it, or presses into it.
//
// Around the solver's island building: Begin wakes what the obstacles touch and hides the
// obstacles from the island builder's own waking (they stand as sleeping for it, which changes
// nothing else: kinematic bodies join no island and are solved from their velocity alone); End
// puts them back as they were.
//
// A parked body (RestingGroups.h) is a sleeping kinematic one: what pushes into it, moving or
// kinematic, is noted, and the world wakes its group at the end of the step.
//
// Looking through every manifold costs as much as some of the solver's own set-up, so it is done
// in the first sub-step of a pass; the later ones hide the obstacles found then.
class ObstacleWakes {
public:
    void SetLooking(bool looking) { looking_ = looking; }
    void Begin(btDispatcher& dispatcher);
    void End();
    // The parked bodies pushed since the last call.
    std::vector<btCollisionObject*> TakePushed() { return std::move(pushed_); }

private:
    struct Hidden {
        btCollisionObject* object;
        int activationState;
    };
    void Look(btDispatcher& dispatcher);
    void Hide();

    bool looking_ = true;
    std::vector<btCollisionObject*> obstacles_;  // found by the last look
    std::vector<Hidden> hidden_;
    std::vector<btCollisionObject*> pushed_;
};

}  // namespace engine
