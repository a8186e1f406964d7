#include "ui/UiManager.h"

void UiManager::Initialize(Data&) {}
void UiManager::StartLevel(Data&) {}
