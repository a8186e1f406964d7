#pragma once

#include <memory>

#include "Engine.h"
#include "services/ads/AdData.h"

namespace Pelto::HyperCasual {
class SystemService;
}
class CameraManager;
class DebugManager;
class EffectManager;
class UiManager;

// Long-lived services and managers of the running game, filled by GameManager.StartGame.
struct GameData {
    std::shared_ptr<AdData> ad = std::make_shared<AdData>();
    Ref<Pelto::HyperCasual::SystemService> system;
    Ref<CameraManager> camera;
    Ref<EffectManager> effect;
    Ref<UiManager> ui;
    int maxLevel = 0;
    Ref<DebugManager> debug;
    bool inEditor = false;
};

// Process-wide flags.
struct ProcessData {
    // Set while start-up initialises services and managers; the game manager's hooks wait.
    bool initialize = false;
};
