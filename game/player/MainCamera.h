#pragma once

namespace engine {
class Camera;
}

// The camera the handles are projected with: the camera manager's main camera while the game runs,
// else the scene's camera tagged "MainCamera" (a level set up without the game's managers).
engine::Camera* PlayerMainCamera();

// The game's managers sit above the player, so they hand the player their main camera through this
// source instead of the player reaching up for them. Null (the default) falls back to the tagged camera.
using MainCameraSource = engine::Camera* (*)();
void SetPlayerMainCameraSource(MainCameraSource source);
