#pragma once

namespace engine {

class FrameLoop;

// Solves every enabled full-body biped solver of the loop's scene in the IK phase, in the order the
// solvers were enabled.
void RegisterIk(FrameLoop& loop);

// Registers the solver component with the type registry, so that prefabs can set it up and Instantiate
// can copy it.
void RegisterIkTypes();

}  // namespace engine
