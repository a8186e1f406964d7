/*
 * Fills the engine's type registry with the game's components and its level list, each under a
 * text name, after the engine's own asset loaders and audio types.
 */
#include "frame/GameTypes.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioResources.h"
#include "frame/GameManager.h"
#include "frame/LevelList.h"
#include "frame/LevelManager.h"
#include "frame/MainManager.h"
#include "level/EffectManager.h"
#include "level/Level.h"
#include "replay/CameraManager.h"
#include "services/sound/SoundManager.h"
#include "services/system/SystemService.h"
#include "ui/DebugManager.h"
#include "ui/UiManager.h"

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::instance();
    // MainManager stands for the whole set: when it is already known, the call returns before the
    // loaders or any type are registered again.
    if (registry.Find("MainManager")) return;
    engine::RegisterAssetLoaders();
    engine::RegisterAudioTypes();
    // The level list is plain data, so it names no Behaviour base as the components below do.
    registry.Register<LevelList>("LevelList");
    registry.Register<MainManager, Behaviour>("MainManager");
    registry.Register<GameManager, Behaviour>("GameManager");
    registry.Register<LevelManager, Behaviour>("LevelManager");
    registry.Register<CameraManager, Behaviour>("CameraManager");
    registry.Register<EffectManager, Behaviour>("EffectManager");
    registry.Register<UiManager, Behaviour>("UiManager");
    registry.Register<DebugManager, Behaviour>("DebugManager");
    registry.Register<Level, Behaviour>("Level");
    registry.Register<Pelto::HyperCasual::SystemService, Behaviour>("SystemService");
    registry.Register<Pelto::SoundManager, Behaviour>("SoundManager");
}
