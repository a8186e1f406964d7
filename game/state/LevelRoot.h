#pragma once

#include "Engine.h"

struct LevelData;

// The transform of the current level's root object. Effects that outlive their owner (the sparks of a
// struck fighter, a fading trail) are parented there by parts of the game below the level itself, which
// see the root only as a component.
Transform* LevelRootTransform(const LevelData& level);
