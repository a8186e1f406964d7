#pragma once

namespace engine {

class FrameLoop;

// Steps every enabled animator of the loop's scene in the animation phase, by the scaled
// frame time.
void RegisterAnimation(FrameLoop& loop);

// Registers the animator with the type registry and the ".anim.json" clip loader.
void RegisterAnimationTypes();

}  // namespace engine
