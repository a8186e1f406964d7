#include "level/EffectManager.h"

void EffectManager::Initialize(Data&) {}
