#pragma once

namespace engine {
class Camera;
}

// The camera the handles are projected with: the camera manager's main camera while the game runs,
// else the scene's camera tagged "MainCamera" (a level set up without the game's managers).
engine::Camera* PlayerMainCamera();
