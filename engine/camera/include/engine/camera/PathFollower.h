#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// A component that moves its object along a track (the engine's dolly cart, or a game's own
// cart). Whoever must leave an object where it is, such as a character turning into a ragdoll,
// switches every follower under it off in one call.
class PathFollower : public Behaviour {
public:
    // Disables every follower on root's active objects, root included; returns how many were on.
    static int DisableAll(GameObject* root);
};

}  // namespace engine
