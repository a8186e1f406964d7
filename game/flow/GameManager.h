#pragma once

#include "Engine.h"

class CameraManager;
class Data;
class DebugManager;
class EffectManager;
class LevelManager;
class UiManager;
namespace Pelto::HyperCasual {
class SystemService;
}

// Owns the game-side managers and runs one level attempt per run of CoStartLevel.
class GameManager : public Behaviour {
public:
    static void DescribeType(TypeBuilder<GameManager>& t);

    static GameManager* instance() { return _instance; }
    // The music of the whole game, from its start.
    static constexpr const char* kMusic = "bgm_level";
    Data* data() const { return _data; }
    CameraManager* camera() const;
    LevelManager* levelManager() const;

    void Initialize(Data& data);
    void StartGame(Pelto::HyperCasual::SystemService* system);
    Routine CoStartLevel();
    void UpdateEvent() {}
    void ManualUpdate() {}
    void ManualLateUpdate(Data& data);
    // The settings screen is open over the level.
    bool SettingsOpen() const;

protected:
    void OnDestroy() override;

private:
    static inline GameManager* _instance = nullptr;
    Ref<CameraManager> _camera;
    Ref<LevelManager> _level;
    Ref<EffectManager> _effect;
    Ref<UiManager> _ui;
    Ref<DebugManager> _debug;
    Data* _data = nullptr;
};
