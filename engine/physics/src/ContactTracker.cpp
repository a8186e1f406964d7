#include "ContactTracker.h"

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"

namespace engine {

void AddSubStepContacts(ContactMap& step, ContactMap subStep) {
    for (auto& [key, pair] : subStep) {
        auto [it, fresh] = step.try_emplace(key, std::move(pair));
        if (fresh)
            continue;
        Vector3 earlierImpulse = it->second.impulse;
        it->second = std::move(pair);
        it->second.impulse += earlierImpulse;
    }
}

std::vector<ContactEvent> ContactTracker::Advance(ContactMap current) {
    std::vector<ContactEvent> events;
    for (auto& [key, pair] : previous_)
        if (!current.count(key))
            events.push_back({ContactPhase::Exit, std::move(pair)});
    for (auto& [key, pair] : current)
        events.push_back({previous_.count(key) ? ContactPhase::Stay : ContactPhase::Enter, pair});
    previous_ = std::move(current);
    return events;
}

void ContactTracker::Forget(std::int64_t colliderId) {
    std::erase_if(previous_, [&](const auto& entry) {
        return entry.first.a == colliderId || entry.first.b == colliderId;
    });
}

namespace {

std::vector<GameObject*> Receivers(Collider& self) {
    std::vector<GameObject*> objects{self.gameObject()};
    if (Rigidbody* body = self.attachedRigidbody(); body && body->gameObject() != self.gameObject())
        objects.push_back(body->gameObject());
    return objects;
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
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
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
    for (GameObject* object : Receivers(*self)) {
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* behaviour : object->GetComponents<Behaviour>())
            behaviours.emplace_back(behaviour);
        if (behaviours.empty())
            continue;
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
