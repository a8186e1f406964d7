#pragma once

#include <cstdint>

// A handle of the player's body; All addresses every handle at once.
enum class PlayerIkType : std::int32_t {
    None = 0,
    Head = 1,
    Body = 2,
    LeftHand = 3,
    RightHand = 4,
    LeftLeg = 5,
    RightLeg = 6,
    All = 7
};

// The body part of an enemy that must be hit.
enum class EnemyWeakPointType : std::int32_t {
    None = 0,
    Head = 1,
    Body = 2,
    LeftHand = 3,
    RightHand = 4,
    LeftLeg = 5,
    RightLeg = 6,
    All = 7
};
