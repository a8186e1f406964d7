#pragma once

#include "Engine.h"
#include "engine/physics/Rigidbody.h"

// Marks the fighter's model; nothing in the game reads it.
class PlayerModel : public Behaviour {
public:
    static void DescribeType(TypeBuilder<PlayerModel>& t) { t.Field("_rigidbody", &PlayerModel::_rigidbody); }

    engine::Rigidbody* rigidbody() const { return _rigidbody.get(); }

private:
    Ref<engine::Rigidbody> _rigidbody;
};
