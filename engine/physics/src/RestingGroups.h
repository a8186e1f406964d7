#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

struct BodyEntry;
struct JointEntry;

// Jointed bodies (ragdolls) that have come to rest sleep group by group, each on its own.
//
// Bullet puts a whole island to sleep at once, and an island is everything whose bounds touch:
// a heap of ragdolls sleeps only while none of them moves, and a ragdoll landing on it wakes all
// of them. A jointed group also rarely meets Bullet's speed thresholds for two seconds on end:
// its light hands and feet keep trembling in place against their joints and each other. Here a
// group whose every body has stayed within a few centimetres of where it stood for half a second
// is parked: it
// stands as a still obstacle (kinematic, asleep, its mass kept aside), joins no island and costs
// nothing to step. It wakes, as a whole, when a moving body is about to reach it within the
// coming step, when something was pushing into it (ObstacleWakes), or when the game moves it,
// pushes it or changes it. While most of a group already rests, its bodies are damped, so that
// a limb still swinging to and fro comes to rest too.
class RestingGroups {
public:
    // Before a step: wakes the groups that the bodies awake now may reach within dt.
    void WakeReached(const std::vector<std::unique_ptr<BodyEntry>>& bodies, btBroadphaseInterface& broadphase,
                     const btOverlapFilterCallback& filter, float dt);
    // At the end of a step, while the simulation objects are still those it stepped: wakes the
    // groups of the parked bodies something pushed into (ObstacleWakes).
    void WakePushed(const std::vector<btCollisionObject*>& pushed);
    // After a step: parks the groups that have rested long enough.
    void Watch(const std::vector<std::unique_ptr<BodyEntry>>& bodies,
               const std::vector<std::unique_ptr<JointEntry>>& joints, float dt);
    // Wakes the group of the body (every body jointed to it), if it is parked.
    void Wake(BodyEntry& body);
    bool anyParked() const { return !groups_.empty(); }

private:
    void Park(std::vector<BodyEntry*> group);
    // Settling bodies turn sluggish, so that what still rocks comes to rest; others as built.
    static void Damp(BodyEntry& entry, bool settling);
    void Unpark(size_t group);

    // The parked groups; a parked body's BodyRest says it is parked, its group is found here.
    std::vector<std::vector<BodyEntry*>> groups_;
};

}  // namespace engine
