#include "replay/CameraManager.h"

void CameraManager::Initialize(Data&) {}
void CameraManager::StartLevel(Data&) {}
void CameraManager::ManualLateUpdate(Data&) {}
