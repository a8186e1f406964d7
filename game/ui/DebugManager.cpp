#include "ui/DebugManager.h"

void DebugManager::Initialize() {}
void DebugManager::StartLevel(Data&) {}
void DebugManager::UpdateEvent(Data&) {}
