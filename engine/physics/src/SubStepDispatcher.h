#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// A dispatcher that can carry contacts over from one sub-step to the next. The narrow phase
// (closest points between two shapes) is most of a sub-step's collision cost and finds little
// new within one step's sub-steps: a pair that already touches only needs its contact points
// moved along with the bodies, which the points' own record of where they sit on each body
// gives. With ContactReuse::All such pairs are refreshed instead of collided again, and pairs in
// which nothing moves between sub-steps are left as the first sub-step found them;
// pairs not yet touching, triggers on a moving body's side and compound bodies (whose other
// children may touch anew) still go through the full narrow phase, so no contact begins later
// than it did.
enum class ContactReuse {
    None,        // every pair through the narrow phase
    StillPairs,  // pairs of static and kinematic objects (triggers) kept as they stand
    All,         // those and touching pairs carried over
};

class SubStepDispatcher : public btCollisionDispatcher {
public:
    explicit SubStepDispatcher(btCollisionConfiguration* configuration);

    ContactReuse reuse = ContactReuse::None;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    bool RefreshTouching(btBroadphasePair& pair);

    btManifoldArray manifolds_;
};

}  // namespace engine
