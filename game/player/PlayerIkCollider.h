#pragma once

#include <functional>

#include "Engine.h"
#include "state/IkTypes.h"

namespace engine {
class Collider;
}

// Marks a bone of the fighter as the limb of one handle: a blow counts only when the touching bone
// carries one of these, and its type tells which limb struck.
class PlayerIkCollider : public Behaviour {
public:
    PlayerIkType ikType = PlayerIkType::None;
    // Called with the other collider when one enters this object's trigger volume; nothing in the
    // game sets it.
    std::function<void(engine::Collider*)> onTriggerEnter;

    static void DescribeType(TypeBuilder<PlayerIkCollider>& t) {
        t.Field("ikType", &PlayerIkCollider::ikType);
    }

    void OnTriggerEnter(engine::Collider* other) override;
};
