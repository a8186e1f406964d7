#pragma once

#include "Engine.h"

// Marks a camera of a level's replay group ("Cameras/Replay"): the overview camera first, then
// one camera per attack in enemy order. Nothing reads it; it names the cameras' role in content.
class LevelReplayCamera : public Component {};
