#pragma once

#include <functional>
#include <vector>

#include "Engine.h"

namespace engine {
class Collider;
}
class Enemy;

// Relays a trigger contact of one of the fighter's colliders to the player, which classifies it,
// and keeps the enemies' shields the collider is inside now: a contact is told once, when it
// begins, so a fist already pressed into a shield when it reaches the body behind it is known
// only from here.
class PlayerHit : public Behaviour {
public:
    std::function<void(engine::Collider*)> onTriggerEnter;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // A shield of `enemy` this collider is inside, or none.
    engine::Collider* ShieldOf(const Enemy& enemy) const;

private:
    std::vector<Ref<engine::Collider>> _shields;
};
