// How finely each part of the world is stepped.
//
// A flung ragdoll's light hands hit the floor hard enough to push their joints far past the swing
// limits within one 20 ms step unless the step is cut finer. What needs the finer cut is motion
// that the solver has to stop within the step while holding joints: a limb turning against the
// limb it hangs on, and a limb closing on something it may touch before the step ends. A ragdoll
// tumbling through the air as a whole needs none, and a body held by no joint none at all: its
// contacts are seen ahead (PhysicsWorld.cpp) and solved in one go, and a fast one asks for
// continuous collision detection if it needs it. Bodies that are jointed together or may touch
// within the step form a group, and a group with a joint in it is cut into as many sub-steps as
// keep each such motion within five centimetres per sub-step, up to two: what the velocity
// solve leaves of a joint's overshoot is taken back by position after each sub-step
// (JointPositionCorrection.cpp), so a landing no longer needs the three to six it once did.
#include <algorithm>
#include <cmath>

#include "BodyMotion.h"
#include "JoinedGroups.h"
#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr int kMaxSubSteps = 2;
constexpr float kMaxTravelPerSubStep = 0.05f;

// The step's bodies: each dynamic body and each kinematic one, numbered by their `planSlot`.
struct Planner {
    const PairFilter& filter;
    btBroadphaseInterface& broadphase;
    float dt;
    std::vector<BodyEntry*> slots;
    std::vector<Motion> motions;
    std::vector<float> travel;  // the farthest any motion of the body that needs solving goes
    std::vector<char> jointed;  // held by a joint the solver works on
    float kinematicReach = 0;   // the farthest a kinematic body's point goes this step
    JoinedGroups groups;

    Planner(const PairFilter& filter_, btBroadphaseInterface& broadphase_, float dt_,
            std::vector<BodyEntry*> slots_)
        : filter(filter_),
          broadphase(broadphase_),
          dt(dt_),
          slots(std::move(slots_)),
          travel(slots.size(), 0.0f),
          jointed(slots.size(), 0),
          groups(slots.size()) {
        motions.reserve(slots.size());
        for (BodyEntry* entry : slots)
            motions.push_back(MotionOf(*entry, dt));
    }

    bool Dynamic(size_t slot) const { return !slots[slot]->built.isKinematic; }
    bool Unjointed(size_t slot) const { return Dynamic(slot) && !jointed[slot]; }

    void Needs(size_t slot, float distance) { travel[slot] = std::max(travel[slot], distance); }

    // Two bodies moving against each other: how fast a point within reach of both centres (where
    // they may touch) moves on one relative to the other. Seen from a's centre ca, the point p
    // moves apart at va - vb - wb x (ca - cb) + (wa - wb) x (p - ca); bodies that turn together,
    // as the limbs of a tumbling ragdoll do, hardly move against each other at all. Seen from b's
    // centre likewise, and each spin on its own bounds it too: the least of the three holds.
    float RelativeTravel(size_t a, size_t b) const {
        const Motion& ma = motions[a];
        const Motion& mb = motions[b];
        float ra = slots[a]->reach, rb = slots[b]->reach;
        btVector3 between =
            slots[a]->rb->getWorldTransform().getOrigin() - slots[b]->rb->getWorldTransform().getOrigin();
        btVector3 apart = ma.velocity - mb.velocity;
        btScalar turn = (ma.spin - mb.spin).length();
        btScalar fromA = (apart - mb.spin.cross(between)).length() + turn * ra;
        btScalar fromB = (apart - ma.spin.cross(between)).length() + turn * rb;
        btScalar each = apart.length() + ma.spin.length() * ra + mb.spin.length() * rb;
        return std::min({fromA, fromB, each}) * dt;
    }

    // The farthest any point of the body goes.
    float Travel(size_t a) const {
        return (motions[a].velocity.length() + motions[a].spin.length() * slots[a]->reach) * dt;
    }

    // A body against something that stands still. For a box (the ground) what the contact has to
    // stop is the approach to its nearest face, and the slide along it only as far as friction
    // can stop it, which is at most the friction coefficient times the approach: a limb skidding
    // along the floor needs no more than one landing on it.
    float TravelTowards(size_t a, const btCollisionObject& still) const {
        const Motion& own = motions[a];
        btScalar spin = own.spin.length() * slots[a]->reach;
        btScalar speed = own.velocity.length();
        if (still.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            auto* box = static_cast<const btBoxShape*>(still.getCollisionShape());
            const btTransform& pose = still.getWorldTransform();
            btVector3 local = pose.invXform(slots[a]->rb->getWorldTransform().getOrigin());
            btVector3 half = box->getHalfExtentsWithMargin();
            // Outside the box, the nearest face is the one the centre stands off the furthest.
            int axis = 0;
            btScalar furthest = -SIMD_INFINITY;
            for (int k = 0; k < 3; ++k) {
                btScalar off = std::fabs(local[k]) - half[k];
                if (off > furthest) {
                    furthest = off;
                    axis = k;
                }
            }
            if (furthest > 0) {
                btVector3 normal =
                    pose.getBasis().getColumn(axis) * (local[axis] < 0 ? btScalar(-1) : btScalar(1));
                btScalar approach = std::max<btScalar>(0, -own.velocity.dot(normal));
                btScalar friction = slots[a]->rb->getFriction() * still.getFriction();
                speed = std::min(speed, approach * (1 + friction));
            }
        }
        return (speed + spin) * dt;
    }

    void AddJoint(size_t a, size_t b) {
        // The anchors hold the bodies together; what the solver has to hold is their turn against
        // each other, which swings the far ends about the anchor.
        btVector3 turn = motions[a].spin - motions[b].spin;
        float distance = turn.length() * (slots[a]->reach + slots[b]->reach) * dt;
        Needs(a, distance);
        Needs(b, distance);
        jointed[a] = jointed[b] = 1;
        if (Dynamic(a) && Dynamic(b))
            groups.Join(a, b);
    }

    void AddNeighbours(size_t slot);
};

// Everything the body's bounds may sweep over in the coming step (and within contact range)
// that it can touch.
struct NeighbourSearch : btBroadphaseAabbCallback {
    Planner& planner;
    size_t slot;
    btBroadphaseProxy* own;
    // The body's own sweep; the search reaches as far again as a kinematic body goes, which
    // counts for kinematic neighbours only.
    btVector3 low, high;

    NeighbourSearch(Planner& planner_, size_t slot_, btBroadphaseProxy* own_, const btVector3& low_,
                    const btVector3& high_)
        : planner(planner_), slot(slot_), own(own_), low(low_), high(high_) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy == own)
            return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->isKinematicObject() &&
            !TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax))
            return true;
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        const ObjectTag* tag = TagOf(proxy);
        if (!tag || tag->trigger || tag->empty || !planner.filter.needBroadphaseCollision(own, other))
            return true;
        const BodyEntry* body = tag->body;
        if (!body || body->planSlot < 0) {
            planner.Needs(slot, planner.TravelTowards(slot, *object));
            return true;
        }
        size_t otherSlot = static_cast<size_t>(body->planSlot);
        // A body no joint holds asks for no sub-steps and gives none (the fighter's IK targets,
        // which blows throw about fast, brush past a ragdoll's limbs): stepped in a pass of its
        // own, it meets the ragdoll as an obstacle moving at its speed (FrozenBodies).
        if (planner.Unjointed(slot) || planner.Unjointed(otherSlot))
            return true;
        float distance = planner.RelativeTravel(slot, otherSlot);
        planner.Needs(slot, distance);
        planner.Needs(otherSlot, distance);
        if (planner.Dynamic(slot) && planner.Dynamic(otherSlot))
            planner.groups.Join(slot, otherSlot);
        return true;
    }
};

void Planner::AddNeighbours(size_t slot) {
    btRigidBody& rb = *slots[slot]->rb;
    btVector3 low, high;
    rb.getCollisionShape()->getAabb(rb.getWorldTransform(), low, high);
    const Motion& motion = motions[slot];
    btVector3 sweep = motion.velocity * dt;
    btScalar reach = motion.spin.length() * slots[slot]->reach * dt + gContactBreakingThreshold;
    btVector3 margin(reach, reach, reach);
    low += sweep.absolute() * -0.5f + sweep * 0.5f - margin;  // low + min(sweep, 0)
    high += sweep.absolute() * 0.5f + sweep * 0.5f + margin;  // high + max(sweep, 0)
    NeighbourSearch search(*this, slot, rb.getBroadphaseHandle(), low, high);
    btVector3 further(kinematicReach, kinematicReach, kinematicReach);
    broadphase.aabbTest(low - further, high + further, search);
}

int PartsFor(float travel) {
    return std::clamp(static_cast<int>(std::ceil(travel / kMaxTravelPerSubStep)), 1, kMaxSubSteps);
}

}  // namespace

SubStepPlan PhysicsWorld::Impl::PlanSubSteps(float dt) {
    std::vector<BodyEntry*> slots;
    for (auto& entry : bodies) {
        entry->planSlot = -1;
        if (!entry->rb || !entry->rb->getBroadphaseHandle())
            continue;
        entry->planSlot = static_cast<int>(slots.size());
        slots.push_back(entry.get());
    }
    Planner planner(filter, broadphase, dt, std::move(slots));
    // Sub-steps serve solid contacts and the joints the solver works on. Triggers keep the pose
    // of the step's start through its sub-steps, so a body that only carries triggers (the
    // fighter's limbs while it fights) or nothing at all (its IK targets between blows, which a
    // blow throws about fast) gains nothing from them, however fast it goes.
    for (auto& joint : joints) {
        if (!joint->constraint || !joint->a || !joint->b || joint->a->planSlot < 0 || joint->b->planSlot < 0)
            continue;
        if (joint->a->built.isKinematic && joint->b->built.isKinematic)
            continue;
        planner.AddJoint(static_cast<size_t>(joint->a->planSlot), static_cast<size_t>(joint->b->planSlot));
    }
    // The awake jointed bodies look around them; as far as the fastest kinematic body goes this
    // step further, so that one striking them is seen too (the many animated bodies need not
    // each search, and mostly find only the floor).
    for (size_t slot = 0; slot < planner.slots.size(); ++slot) {
        const BodyEntry& entry = *planner.slots[slot];
        if (!planner.Dynamic(slot) && !entry.tag.empty)
            planner.kinematicReach = std::max(planner.kinematicReach, planner.Travel(slot));
    }
    // What two bodies need against each other is at most the sum of their travels, so a pair
    // that needs more than one sub-step has one body going at least half a sub-step's travel, or
    // a kinematic one going far (kinematic bodies do not search): only such bodies need look.
    for (size_t slot = 0; slot < planner.slots.size(); ++slot) {
        const BodyEntry& entry = *planner.slots[slot];
        if (!planner.jointed[slot] || !planner.Dynamic(slot) || !entry.rb->isActive() || entry.tag.empty)
            continue;
        float travel = planner.Travel(slot);
        if (travel > 0.5f * kMaxTravelPerSubStep || travel + planner.kinematicReach > kMaxTravelPerSubStep)
            planner.AddNeighbours(slot);
    }

    // Each group with a joint in it takes the count its most demanding body needs; awake groups
    // only.
    std::vector<int> groupParts(planner.slots.size(), 1);
    std::vector<char> groupJointed(planner.slots.size(), 0);
    for (size_t slot = 0; slot < planner.slots.size(); ++slot)
        if (planner.jointed[slot])
            groupJointed[planner.groups.Root(slot)] = 1;
    for (size_t slot = 0; slot < planner.slots.size(); ++slot) {
        size_t root = planner.groups.Root(slot);
        if (planner.Dynamic(slot) && groupJointed[root] && planner.slots[slot]->rb->isActive())
            groupParts[root] = std::max(groupParts[root], PartsFor(planner.travel[slot]));
    }
    std::vector<int> counts;
    for (size_t slot = 0; slot < planner.slots.size(); ++slot)
        if (planner.Dynamic(slot))
            counts.push_back(groupParts[planner.groups.Root(slot)]);
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());

    SubStepPlan plan;
    if (counts.size() <= 1) {
        plan.passes.push_back({counts.empty() ? 1 : counts.front(), {}});
        return plan;
    }
    for (int parts : counts) {
        SubStepPass pass{parts, {}};
        for (size_t slot = 0; slot < planner.slots.size(); ++slot)
            if (planner.Dynamic(slot) && groupParts[planner.groups.Root(slot)] != parts)
                pass.frozen.push_back(planner.slots[slot]->rb.get());
        plan.passes.push_back(std::move(pass));
    }
    return plan;
}

}  // namespace engine
