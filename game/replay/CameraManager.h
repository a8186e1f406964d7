#pragma once

#include "Engine.h"
#include "engine/camera/CameraBrain.h"

// The renderer's camera comes with the render library; builds without it keep only the brain.
#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"
#define SLOWSTRIKE_GAME_HAS_RENDER_CAMERA 1
#endif

class Data;

// The game's handle on the main camera and its brain. During play the brain updates itself;
// during a replay the game updates it once per late update, after the recorded poses of the
// frame are in place.
class CameraManager : public Behaviour {
public:
    static void DescribeType(TypeBuilder<CameraManager>& t);

#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
    engine::Camera* mainCamera() const {
        return _mainCamera.get();
    }
#endif
    engine::CameraBrain* brain() const {
        return _brain.get();
    }

    void Initialize(Data& data);
    void StartLevel(Data& data);
    void StartReplay(Data& data);
    void ManualLateUpdate(Data& data);
    // The brain's next update cuts to the live camera instead of blending to it (its update
    // method stays).
    void Cut();

private:
    // Switching the brain off and on drops any blend in progress, so the new mode starts on a cut.
    void RestartBrain(engine::CameraBrain::UpdateMethod method, const char* operation);

#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
    Ref<engine::Camera> _mainCamera;
#endif
    Ref<engine::CameraBrain> _brain;
};
