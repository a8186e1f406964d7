// How finely each part of the world is stepped.
//
// A flung ragdoll's light hands hit the floor hard enough to push their joints far past the swing
// limits within one 20 ms step unless the step is cut finer. What needs the finer cut is motion
// that the solver has to stop within the step: a limb turning against the limb it hangs on, and a
// body closing on something it may touch before the step ends. A ragdoll tumbling through the
// air as a whole, or the fighter's limbs swinging with nothing near them, need none. Bodies that
// are jointed together or may touch within the step form a group, and a group is cut into as
// many sub-steps as keep each such motion within a few centimetres per sub-step, up to six.
#include <algorithm>
#include <cmath>
#include <numeric>

#include <LinearMath/btTransformUtil.h>

#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr int kMaxSubSteps = 6;
constexpr float kMaxTravelPerSubStep = 0.025f;

// How a body moves over the coming step.
struct Motion {
    btVector3 velocity{0, 0, 0};
    btVector3 spin{0, 0, 0};
};

Motion MotionOf(const BodyEntry& entry, float dt) {
    const btRigidBody& rb = *entry.rb;
    Motion motion;
    if (entry.built.isKinematic) {
        // Where the body is going this step against where it was.
        btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), dt,
                                           motion.velocity, motion.spin);
    } else {
        motion.velocity = rb.getLinearVelocity();
        motion.spin = rb.getAngularVelocity();
    }
    return motion;
}

class Groups {
public:
    explicit Groups(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }
    size_t Root(size_t i) {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(size_t a, size_t b) { parent_[Root(a)] = Root(b); }

private:
    std::vector<size_t> parent_;
};

// The step's bodies: each dynamic body and each kinematic one, numbered by their `planSlot`.
struct Planner {
    const PairFilter& filter;
    btBroadphaseInterface& broadphase;
    float dt;
    std::vector<BodyEntry*> slots;
    std::vector<Motion> motions;
    std::vector<float> travel;  // the farthest any motion of the body that needs solving goes
    Groups groups;

    Planner(const PairFilter& filter_, btBroadphaseInterface& broadphase_, float dt_,
            std::vector<BodyEntry*> slots_)
        : filter(filter_),
          broadphase(broadphase_),
          dt(dt_),
          slots(std::move(slots_)),
          travel(slots.size(), 0.0f),
          groups(slots.size()) {
        motions.reserve(slots.size());
        for (BodyEntry* entry : slots)
            motions.push_back(MotionOf(*entry, dt));
    }

    bool Dynamic(size_t slot) const { return !slots[slot]->built.isKinematic; }

    void Needs(size_t slot, float distance) { travel[slot] = std::max(travel[slot], distance); }

    // Two bodies moving against each other: the farthest a point of one goes relative to the other.
    float RelativeTravel(size_t a, const Motion* other, float otherReach) const {
        const Motion& own = motions[a];
        btVector3 velocity = other ? own.velocity - other->velocity : own.velocity;
        float spin = own.spin.length() * slots[a]->reach + (other ? other->spin.length() * otherReach : 0.0f);
        return (velocity.length() + spin) * dt;
    }

    void AddJoint(size_t a, size_t b) {
        // The anchors hold the bodies together; what the solver has to hold is their turn against
        // each other, which swings the far ends about the anchor.
        btVector3 turn = motions[a].spin - motions[b].spin;
        float distance = turn.length() * (slots[a]->reach + slots[b]->reach) * dt;
        Needs(a, distance);
        Needs(b, distance);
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

    NeighbourSearch(Planner& planner_, size_t slot_, btBroadphaseProxy* own_)
        : planner(planner_), slot(slot_), own(own_) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy == own)
            return true;
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        const ObjectTag* tag = TagOf(proxy);
        if (!tag || tag->trigger || tag->empty || !planner.filter.needBroadphaseCollision(own, other))
            return true;
        const BodyEntry* body = tag->body;
        if (!body || body->planSlot < 0) {
            planner.Needs(slot, planner.RelativeTravel(slot, nullptr, 0.0f));
            return true;
        }
        size_t otherSlot = static_cast<size_t>(body->planSlot);
        float distance = planner.RelativeTravel(slot, &planner.motions[otherSlot], body->reach);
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
    NeighbourSearch search(*this, slot, rb.getBroadphaseHandle());
    broadphase.aabbTest(low, high, search);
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
    for (size_t slot = 0; slot < planner.slots.size(); ++slot) {
        const BodyEntry& entry = *planner.slots[slot];
        bool moving = entry.built.isKinematic
                          ? !(planner.motions[slot].velocity.isZero() && planner.motions[slot].spin.isZero())
                          : entry.rb->isActive();
        if (moving && !entry.tag.empty)
            planner.AddNeighbours(slot);
    }

    // Each group takes the count its most demanding body needs; awake groups only.
    std::vector<int> groupParts(planner.slots.size(), 0);
    for (size_t slot = 0; slot < planner.slots.size(); ++slot)
        if (planner.Dynamic(slot)) {
            int& parts = groupParts[planner.groups.Root(slot)];
            int own = planner.slots[slot]->rb->isActive() ? PartsFor(planner.travel[slot]) : 1;
            parts = std::max(parts, own);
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
