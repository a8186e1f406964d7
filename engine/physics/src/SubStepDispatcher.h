#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// A dispatcher that can carry contacts over from one sub-step to the next. The narrow phase
// (closest points between two shapes) is most of a sub-step's collision cost and finds little
// new within one step's sub-steps: a pair that already touches only needs its contact points
// moved along with the bodies, which the points' own record of where they sit on each body
// gives. While reuseContacts is set, such pairs are refreshed instead of collided again, and
// pairs in which nothing moves between sub-steps are left as the first sub-step found them;
// pairs not yet touching, triggers on a moving body's side and compound bodies (whose other
// children may touch anew) still go through the full narrow phase, so no contact begins later
// than it did.
class SubStepDispatcher : public btCollisionDispatcher {
public:
    explicit SubStepDispatcher(btCollisionConfiguration* configuration);

    bool reuseContacts = false;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    bool RefreshTouching(btBroadphasePair& pair);

    btManifoldArray manifolds_;
};

}  // namespace engine
