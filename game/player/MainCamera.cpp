/*
 * Picks the game's main camera, falling back to the scene's when a manager or its camera is
 * missing.
 */
#include "player/MainCamera.h"

#include "frame/GameManager.h"
#include "replay/CameraManager.h"

engine::Camera* PlayerMainCamera() {
    GameManager* game = GameManager::instance();
    CameraManager* cameras = game ? game->camera() : nullptr;
    if (engine::Camera* camera = cameras ? cameras->mainCamera() : nullptr)
        return camera;
    return engine::Camera::main();
}
