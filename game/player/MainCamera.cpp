/*
 * Returns the registered source's camera, or the engine's main camera when no source is set or it
 * gives null.
 */
#include "player/MainCamera.h"

#include "engine/render/Camera.h"

namespace {
MainCameraSource mainCameraSource = nullptr;
}

void SetPlayerMainCameraSource(MainCameraSource source) {
    mainCameraSource = source;
}

engine::Camera* PlayerMainCamera() {
    if (engine::Camera* camera = mainCameraSource ? mainCameraSource() : nullptr)
        return camera;
    return engine::Camera::main();
}
