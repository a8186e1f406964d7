/*
 * Compares the contacts of one step with those of the step before and calls the behaviours
 * concerned. Advance() returns exits first, then enters and stays in key order, and keeps the new
 * map for the next call. DeliverContactEvent() runs the callbacks for one event, side a before
 * side b, testing references again before each call.
 */
#include "ContactTracker.h"

#include <array>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"

namespace engine {

std::vector<ContactEvent> ContactTracker::Advance(ContactMap current) {
    std::vector<ContactEvent> events;
    // The pair can be moved out because previous_ is replaced below; its key stays in the map for
    // the lookups of the next loop. The trigger flag is part of the key, so a touching pair that
    // turns from solid to trigger exits under one key and enters under the other.
    for (auto& [key, pair] : previous_)
        if (!current.count(key))
            events.push_back({ContactPhase::Exit, std::move(pair)});
    // Copied, not moved: current becomes previous_ and must keep its pairs for a later exit.
    for (auto& [key, pair] : current)
        events.push_back({previous_.count(key) ? ContactPhase::Stay : ContactPhase::Enter, pair});
    previous_ = std::move(current);
    return events;
}

void ContactTracker::Forget(std::int64_t colliderId) {
    // The id can be either half of a key, so every entry is tested. Should the collider touch
    // again, the pair starts over with Enter.
    std::erase_if(previous_, [&](const auto& entry) {
        return entry.first.a == colliderId || entry.first.b == colliderId;
    });
}

namespace {

// The collider's object, and its body's object when that is another one.
std::array<GameObject*, 2> Receivers(Collider& self, Rigidbody* body) {
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // The second slot is null when the body sits on the collider's own object, so its behaviours
    // are not called twice.
    return {self.gameObject(), bodyObject != self.gameObject() ? bodyObject : nullptr};
}

void CallTrigger(Behaviour& behaviour, ContactPhase phase, Collider* other) {
    if (phase == ContactPhase::Enter)
        behaviour.OnTriggerEnter(other);
    if (phase == ContactPhase::Stay)
        behaviour.OnTriggerStay(other);
    if (phase == ContactPhase::Exit)
        behaviour.OnTriggerExit(other);
}

void CallCollision(Behaviour& behaviour, ContactPhase phase, const Collision& collision) {
    if (phase == ContactPhase::Enter)
        behaviour.OnCollisionEnter(collision);
    if (phase == ContactPhase::Stay)
        behaviour.OnCollisionStay(collision);
    if (phase == ContactPhase::Exit)
        behaviour.OnCollisionExit(collision);
}

Collision CollisionSeenBy(const ContactPair& pair, bool seenByA) {
    Collider* self = seenByA ? pair.a.get() : pair.b.get();
    Collider* other = seenByA ? pair.b.get() : pair.a.get();
    Collision collision;
    collision.collider = other;
    collision.rigidbody = seenByA ? pair.bodyB.get() : pair.bodyA.get();
    collision.gameObject = other->gameObject();
    // The pair is stored as a sees it, so b gets the opposite sign: an impulse of (0, 5, 0) for a
    // is (0, -5, 0) for b.
    collision.impulse = seenByA ? pair.impulse : -pair.impulse;
    collision.relativeVelocity = seenByA ? pair.relativeVelocity : -pair.relativeVelocity;
    for (ContactPoint point : pair.points) {
        if (!seenByA)
            point.normal = -point.normal;
        point.thisCollider = self;
        point.otherCollider = other;
        collision.contacts.push_back(point);
    }
    return collision;
}

// Physics messages reach disabled behaviours too, so a behaviour can switch itself on in answer.
// Most colliders (a ragdoll's limbs, the floor) have no behaviour at all: the collision is put
// together only once there is someone to hand it to.
void DeliverTo(const ContactEvent& event, bool toA) {
    Collider* self = toA ? event.pair.a.get() : event.pair.b.get();
    Collider* other = toA ? event.pair.b.get() : event.pair.a.get();
    if (!self || !other)
        return;
    std::optional<Collision> collision;
    for (GameObject* object : Receivers(*self, toA ? event.pair.bodyA.get() : event.pair.bodyB.get())) {
        if (!object || !object->GetComponent<Behaviour>())
            continue;
        // Collected in a separate list first, since a callback may add or destroy components while
        // the loop runs.
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* behaviour : object->GetComponents<Behaviour>())
            behaviours.emplace_back(behaviour);
        if (behaviours.empty())
            continue;
        // Built once per side and shared by both receivers; trigger callbacks get only the other
        // collider.
        if (!event.pair.trigger && !collision)
            collision = CollisionSeenBy(event.pair, toA);
        for (auto& behaviour : behaviours) {
            // An earlier callback may have destroyed either side.
            if (!behaviour || !event.pair.a || !event.pair.b)
                continue;
            try {
                if (event.pair.trigger)
                    CallTrigger(*behaviour, event.phase, other);
                else
                    CallCollision(*behaviour, event.phase, *collision);
            } catch (const std::exception& error) {
                // One throwing callback does not keep the remaining behaviours from theirs.
                Log::Exception(error);
            }
        }
    }
}

}  // namespace

void DeliverContactEvent(const ContactEvent& event) {
    DeliverTo(event, true);
    DeliverTo(event, false);
}

}  // namespace engine
