#pragma once

#include "engine/core/FrameLoop.h"

// Hooks the engine facilities of the running game into its frame loop, in the engine's order:
// resources, physics, timeline, animation, IK and cameras. The window, renderer and UI come
// from the platform loop.
void SetUpEngine(engine::FrameLoop& loop);
