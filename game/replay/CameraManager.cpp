#include "replay/CameraManager.h"

#include "replay/FramingCamera.h"

#include <string>

void CameraManager::DescribeType(TypeBuilder<CameraManager>& t) {
#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
    t.Field("_mainCamera", &CameraManager::_mainCamera);
#endif
    t.Field("_brain", &CameraManager::_brain);
}

void CameraManager::Initialize(Data&) {}

void CameraManager::StartLevel(Data&) {
    RestartBrain(engine::CameraBrain::UpdateMethod::SmartUpdate, "StartLevel");
}

void CameraManager::StartReplay(Data&) {
    RestartBrain(engine::CameraBrain::UpdateMethod::ManualUpdate, "StartReplay");
}

void CameraManager::ManualLateUpdate(Data&) {
#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
    // The framing cameras take their places before the brain reads them.
    FramingCamera::UpdateActive(Time::deltaTime, _mainCamera.get());
#endif
    if (_brain && _brain->m_UpdateMethod == engine::CameraBrain::UpdateMethod::ManualUpdate)
        _brain->ManualUpdate();
}

void CameraManager::Cut() {
    if (_brain)
        RestartBrain(_brain->m_UpdateMethod, "Cut");
}

void CameraManager::RestartBrain(engine::CameraBrain::UpdateMethod method, const char* operation) {
    // A scene without a brain still plays (with a still camera); say so rather than stop the game.
    if (!_brain) {
        Log::Error(std::string("[CameraManager.") + operation + "] \"" + GetName() +
                   "\": field \"_brain\" is not set");
        return;
    }
    _brain->SetEnabled(false);
    _brain->SetEnabled(true);
    // Set last, once the restart is over; ManualLateUpdate tests this same field.
    _brain->m_UpdateMethod = method;
}
