#pragma once

#include "Engine.h"

class Enemy;
class PlayerIkCollider;

// The contact events of one frame, collected by the player's hit volumes and reduced to at most
// one per frame by the level update.
struct EventData {
    virtual ~EventData() = default;
};

struct AttackData : EventData {
    int enemyIndex = 0;
    Ref<Enemy> enemy;
    Vector3 hitPosition;
    Vector3 hitDirection;
    Ref<PlayerIkCollider> ikCollider;
};

struct DamageData : EventData {
    Ref<Enemy> enemy;
    Vector3 hitPosition;
};

struct ShieldData : EventData {
    Ref<Enemy> enemy;
    Vector3 hitPosition;
};
