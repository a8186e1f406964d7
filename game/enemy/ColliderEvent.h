/*
 * Turns the engine's overridden contact methods into assignable callbacks, so another object can
 * react without deriving from this class. Each override passes its own slot and argument to Relay,
 * and slots left unset are skipped.
 */
#pragma once

#include <functional>

#include "Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Hands the contact notifications of its object to whoever set the matching callback.
class ColliderEvent : public Behaviour {
public:
    using TriggerCallback = std::function<void(engine::Collider*)>;
    using CollisionCallback = std::function<void(const engine::Collision&)>;

    // A slot holds one callable, so a second assignment replaces the first. Whatever it captures
    // must stay valid until the slot is reassigned or this component is gone.
    TriggerCallback onTriggerEnter;
    TriggerCallback onTriggerStay;
    TriggerCallback onTriggerExit;
    CollisionCallback onCollisionEnter;
    CollisionCallback onCollisionStay;
    CollisionCallback onCollisionExit;

    void OnTriggerEnter(engine::Collider* other) override { Relay(onTriggerEnter, other); }
    void OnTriggerStay(engine::Collider* other) override { Relay(onTriggerStay, other); }
    void OnTriggerExit(engine::Collider* other) override { Relay(onTriggerExit, other); }
    void OnCollisionEnter(const engine::Collision& collision) override { Relay(onCollisionEnter, collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Relay(onCollisionStay, collision); }
    void OnCollisionExit(const engine::Collision& collision) override { Relay(onCollisionExit, collision); }

private:
    // One template serves both callback types. The test is needed because calling an empty
    // std::function throws.
    template <typename Callback, typename Argument>
    static void Relay(const Callback& callback, Argument&& argument) {
        if (callback)
            callback(argument);
    }
};
