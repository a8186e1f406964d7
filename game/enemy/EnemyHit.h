#pragma once

#include <functional>

#include "Engine.h"
#include "engine/physics/Collider.h"

// Hands a collider entering its object's trigger volume to the callback, when one is set.
class EnemyHit : public Behaviour {
public:
    std::function<void(engine::Collider*)> onTriggerEnter;

    void OnTriggerEnter(engine::Collider* other) override {
        if (onTriggerEnter)
            onTriggerEnter(other);
    }
};
