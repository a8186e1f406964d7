#pragma once

namespace engine {

class FrameLoop;

// Registers the camera components and their serialized fields (once; later calls do nothing).
void RegisterCameraTypes();
// Puts the brains into the frame: the camera-brain phase for late and automatic updates, the
// fixed step for fixed updates. Manual brains move only when asked.
void RegisterCameras(FrameLoop& loop);

}  // namespace engine
