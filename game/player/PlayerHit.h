#pragma once

#include <functional>

#include "Engine.h"

namespace engine {
class Collider;
}

// Relays a trigger contact of one of the fighter's colliders to the player, which classifies it.
class PlayerHit : public Behaviour {
public:
    std::function<void(engine::Collider*)> onTriggerEnter;

    void OnTriggerEnter(engine::Collider* other) override;
};
