#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {

// Two colliders in contact, ordered by instance id, with the contact as the first one sees it.
struct ContactPair {
    Ref<Collider> a;
    Ref<Collider> b;
    // The bodies the colliders move with, if any.
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    bool trigger = false;
    std::vector<ContactPoint> points;
    Vector3 impulse;
    Vector3 relativeVelocity;
    // The sub-step its points and velocity come from: a pair touching in several sub-steps of a
    // step keeps the latest one's, with the impulse of all of them.
    int subStep = 0;
};

struct ContactKey {
    std::int64_t a = 0;
    std::int64_t b = 0;
    bool trigger = false;
    auto operator<=>(const ContactKey&) const = default;
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
    ContactPhase phase;
    ContactPair pair;
};

using ContactMap = std::map<ContactKey, ContactPair>;

// Turns the contacts of consecutive steps into enter, stay and exit events: a pair enters on the
// first step it touches, stays while it keeps touching and exits on the first step it does not.
class ContactTracker {
public:
    std::vector<ContactEvent> Advance(ContactMap current);
    // A collider left the world: its pairs end without an exit.
    void Forget(std::int64_t colliderId);
    size_t pairCount() const { return previous_.size(); }

private:
    ContactMap previous_;
};

// Calls the event's callbacks on every behaviour of both colliders' objects (and of their
// bodies' objects when those differ).
void DeliverContactEvent(const ContactEvent& event);

}  // namespace engine
