#include "RestingGroups.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "BodyMotion.h"
#include "BulletMath.h"
#include "JoinedGroups.h"
#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

// A body rests while no point of it strays further than this from where it stood...
constexpr float kRestDistance = 0.05f;
// ...and a group whose every body has rested this long is parked.
constexpr float kRestSeconds = 0.3f;
// Most of a group at rest while a limb or two still swing to and fro: the swinging is damped
// away (the share of velocity taken per second), as a limb lying on the floor rocks between its
// joint's limits for ever otherwise. A tumbling or landing group is never damped.
constexpr float kSettlingDamping = 0.9f;
// A body that goes at least this far within the coming step wakes a parked group it may reach
// before it gets there; a slower one meets the group as an obstacle and wakes it by pushing.
constexpr float kReachingTravel = 0.02f;

bool Watched(const BodyEntry& entry) {
    return entry.rb && !entry.built.isKinematic && entry.jointCount > 0;
}

// How far any point of the body has gone from its anchor: the shift of its centre, and the turn
// about it times how far the body reaches out from the turn's axis (a limb rocking about its
// length moves by its thickness, not its length).
float Strayed(const BodyEntry& entry) {
    const btRigidBody& rb = *entry.rb;
    const btTransform& now = rb.getWorldTransform();
    const btTransform& then = entry.rest.anchor;
    btQuaternion turn = now.getRotation() * then.getRotation().inverse();
    btScalar angle = turn.getAngleShortestPath();
    btScalar shift = (now.getOrigin() - then.getOrigin()).length();
    if (angle <= 0)
        return shift;
    btVector3 low, high;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f, centre = (high + low) * 0.5f;
    btVector3 axis = now.getBasis().transpose() * turn.getAxis();
    btScalar across2 = 0;
    for (int k = 0; k < 3; ++k) {
        btScalar extent = std::fabs(centre[k]) + half[k];
        across2 += extent * extent * (1 - axis[k] * axis[k]);
    }
    return shift + angle * std::sqrt(across2);
}

void StartResting(BodyEntry& entry) {
    entry.rest.anchor = entry.rb->getWorldTransform();
    entry.rest.seconds = 0.0f;
}

// The parked bodies a moving body's bounds sweep over within the step.
struct ParkedInReach : btBroadphaseAabbCallback {
    const btOverlapFilterCallback& filter;
    btBroadphaseProxy* own;
    std::vector<BodyEntry*>& found;

    ParkedInReach(const btOverlapFilterCallback& filter_, btBroadphaseProxy* own_,
                  std::vector<BodyEntry*>& found_)
        : filter(filter_), own(own_), found(found_) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const ObjectTag* tag = TagOf(proxy);
        if (proxy == own || !tag || !tag->body || !tag->body->rest.parked)
            return true;
        if (filter.needBroadphaseCollision(own, const_cast<btBroadphaseProxy*>(proxy)))
            found.push_back(tag->body);
        return true;
    }
};

}  // namespace

void RestingGroups::WakePushed(const std::vector<btCollisionObject*>& pushed) {
    for (btCollisionObject* object : pushed)
        if (const ObjectTag* tag = TagOf(object); tag && tag->body)
            Wake(*tag->body);
}

void RestingGroups::WakeReached(const std::vector<std::unique_ptr<BodyEntry>>& bodies,
                                btBroadphaseInterface& broadphase, const btOverlapFilterCallback& filter,
                                float dt) {
    if (groups_.empty())
        return;
    std::vector<BodyEntry*> reached;
    for (auto& entry : bodies) {
        if (groups_.empty())
            return;
        if (!entry->rb || entry->rest.parked || entry->tag.empty || !entry->rb->getBroadphaseHandle())
            continue;
        btRigidBody& rb = *entry->rb;
        if (!entry->built.isKinematic && !rb.isActive())
            continue;
        auto [velocity, spin] = MotionOf(*entry, dt);
        btScalar turning = spin.length() * entry->reach * dt;
        if (velocity.length() * dt + turning < kReachingTravel)
            continue;
        btVector3 low, high;
        rb.getCollisionShape()->getAabb(rb.getWorldTransform(), low, high);
        btVector3 sweep = velocity * dt;
        btScalar margin = turning + gContactBreakingThreshold;
        low += sweep.absolute() * -0.5f + sweep * 0.5f - btVector3(margin, margin, margin);
        high += sweep.absolute() * 0.5f + sweep * 0.5f + btVector3(margin, margin, margin);
        ParkedInReach search(filter, rb.getBroadphaseHandle(), reached);
        broadphase.aabbTest(low, high, search);
        for (BodyEntry* body : reached) {
            Wake(*body);
        }
        reached.clear();
    }
}

void RestingGroups::Watch(const std::vector<std::unique_ptr<BodyEntry>>& bodies,
                          const std::vector<std::unique_ptr<JointEntry>>& joints, float dt) {
    std::vector<BodyEntry*> watched;
    std::unordered_map<const BodyEntry*, size_t> index;
    for (auto& entry : bodies) {
        if (!Watched(*entry) || entry->rest.parked)
            continue;
        index[entry.get()] = watched.size();
        watched.push_back(entry.get());
        // Asleep in Bullet's own way, it rests too.
        if (entry->rb->isActive() && Strayed(*entry) > kRestDistance) {
            StartResting(*entry);
        } else
            entry->rest.seconds += dt;
    }
    if (watched.empty())
        return;

    JoinedGroups groups(watched.size());
    std::vector<char> unsettled(watched.size(), 0);
    for (auto& joint : joints) {
        if (!joint->constraint || !joint->a || !joint->b)
            continue;
        auto a = index.find(joint->a), b = index.find(joint->b);
        if (a == index.end() || b == index.end()) {
            // Jointed to a kinematic body, which may pull it along, or to a parked one: left as it is.
            if (a != index.end())
                unsettled[a->second] = 1;
            if (b != index.end())
                unsettled[b->second] = 1;
            continue;
        }
        groups.Join(a->second, b->second);
    }
    // Per group: how many bodies it has, how many rest, and whether any may not be parked.
    std::vector<int> members(watched.size(), 0), rested(watched.size(), 0);
    std::vector<char> held(watched.size(), 0);
    for (size_t i = 0; i < watched.size(); ++i) {
        size_t group = groups.Root(i);
        ++members[group];
        rested[group] += watched[i]->rest.seconds >= kRestSeconds;
        held[group] |= unsettled[i];
    }
    std::unordered_map<size_t, std::vector<BodyEntry*>> parking;
    for (size_t i = 0; i < watched.size(); ++i) {
        size_t group = groups.Root(i);
        if (!held[group] && rested[group] == members[group])
            parking[group].push_back(watched[i]);
        else
            Damp(*watched[i], !held[group] && rested[group] * 3 >= members[group] * 2);
    }
    for (auto& [group, bodies] : parking)
        Park(std::move(bodies));
}

void RestingGroups::Damp(BodyEntry& entry, bool settling) {
    BodyRest& rest = entry.rest;
    if (settling == rest.damped)
        return;
    btRigidBody& rb = *entry.rb;
    if (settling) {
        rest.linearDamping = rb.getLinearDamping();
        rest.angularDamping = rb.getAngularDamping();
        rb.setDamping(std::max(rest.linearDamping, kSettlingDamping),
                      std::max(rest.angularDamping, kSettlingDamping));
    } else {
        rb.setDamping(rest.linearDamping, rest.angularDamping);
    }
    rest.damped = settling;
}

void RestingGroups::Park(std::vector<BodyEntry*> group) {
    for (BodyEntry* entry : group) {
        Damp(*entry, false);
        btRigidBody& rb = *entry->rb;
        BodyRest& rest = entry->rest;
        rest.parked = true;
        rest.mass = rb.getInvMass() != 0 ? 1 / rb.getInvMass() : 0;
        rest.inertia = Inverted(rb.getInvInertiaDiagLocal());
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(ISLAND_SLEEPING);
    }
    groups_.push_back(std::move(group));
}

void RestingGroups::Unpark(size_t group) {
    for (BodyEntry* entry : groups_[group]) {
        btRigidBody& rb = *entry->rb;
        BodyRest& rest = entry->rest;
        rest.parked = false;
        rb.setMassProps(rest.mass, rest.inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.updateInertiaTensor();
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
        StartResting(*entry);
    }
    groups_[group] = std::move(groups_.back());
    groups_.pop_back();
}

void RestingGroups::Wake(BodyEntry& body) {
    if (!body.rest.parked)
        return;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (std::find(groups_[i].begin(), groups_[i].end(), &body) != groups_[i].end())
            return Unpark(i);
}

}  // namespace engine
