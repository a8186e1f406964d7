#include "replay/CameraManager.h"

#include <stdexcept>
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
    if (_brain && _brain->m_UpdateMethod == engine::CameraBrain::UpdateMethod::ManualUpdate)
        _brain->ManualUpdate();
}

void CameraManager::RestartBrain(engine::CameraBrain::UpdateMethod method, const char* operation) {
    if (!_brain)
        throw std::runtime_error(std::string("[CameraManager.") + operation + "] \"" + GetName() +
                                 "\": field \"_brain\" is not set");
    _brain->SetEnabled(false);
    _brain->SetEnabled(true);
    _brain->m_UpdateMethod = method;
}
