#include "flow/GameManager.h"

#include <stdexcept>

#include "engine/runtime/FrameProfiler.h"
#include "flow/LevelManager.h"
#include "input/DfButton.h"
#include "level/EffectManager.h"
#include "level/Level.h"
#include "player/MainCamera.h"
#include "random/GameRandom.h"
#include "replay/CameraManager.h"
#include "services/sound/SoundManager.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "ui/DebugManager.h"
#include "ui/UiManager.h"

void GameManager::DescribeType(TypeBuilder<GameManager>& t) {
    t.Field("_camera", &GameManager::_camera)
        .Field("_level", &GameManager::_level)
        .Field("_effect", &GameManager::_effect)
        .Field("_ui", &GameManager::_ui)
        .Field("_debug", &GameManager::_debug);
}

CameraManager* GameManager::camera() const {
    return _camera.get();
}

LevelManager* GameManager::levelManager() const {
    return _level.get();
}

namespace {
engine::Camera* GameMainCamera() {
    GameManager* game = GameManager::instance();
    CameraManager* cameras = game ? game->camera() : nullptr;
    return cameras ? cameras->mainCamera() : nullptr;
}

void PlayClickSound(const std::string& name) {
    if (Pelto::SoundManager::Instance)
        Pelto::SoundManager::Instance->PlaySe(name);
}
}  // namespace

void GameManager::OnDestroy() {
    if (_instance == this) {
        _instance = nullptr;
        SetPlayerMainCameraSource(nullptr);
        DfButton::playClickSound = nullptr;
    }
}

void GameManager::Initialize(Data& data) {
    Log::Info("[GameManager.CoInitialize]");
    _instance = this;
    _data = &data;
    SetPlayerMainCameraSource(GameMainCamera);
    DfButton::playClickSound = PlayClickSound;
    if (!_camera || !_level || !_effect || !_ui || !_debug)
        throw std::runtime_error("[GameManager.Initialize] a manager reference of \"" + GetName() +
                                 "\" is not set");
    _camera->Initialize(data);
    _level->Initialize(data);
    _effect->Initialize(data);
    _ui->Initialize(data);
    _debug->Initialize();
}

void GameManager::StartGame(Pelto::HyperCasual::SystemService* system) {
    GameData& game = *_data->game;
    game.system = system;
    game.camera = _camera;
    game.effect = _effect;
    game.debug = _debug;
    game.ui = _ui;
    game.maxLevel = _level->maxLevel();
    // The music starts with the game and loops on through every level.
    if (system)
        if (Pelto::SoundManager* sound = system->SoundManager())
            sound->PlayBgm(kMusic);
}

Routine GameManager::CoStartLevel() {
    Data& data = *_data;
    // A level's load time runs from here to the end of the frame that shows it first.
    engine::FrameProfiler::MarkLevelRequested();
    Log::Format("[GameManager.CoStartLevel] Level:{}", data.user->level);
    // Every draw of the attempt, the ad break after it included, follows from here.
    GameRandom::StartAttempt();
    data.user->StartLevel();

    // A level that cannot be built will not build on the next try either: report it once and leave
    // the frame running, instead of retrying (and saving) every frame.
    bool unbuildable = false;
    try {
        _level->StartLevel(data);
    } catch (const std::exception& error) {
        Log::Exception(error);
        Log::Error("[GameManager.CoStartLevel] レベルを開始できません Level:" +
                   std::to_string(data.user->level));
        unbuildable = true;
    }
    while (unbuildable)
        co_yield nullptr;
    _camera->StartLevel(data);
    _ui->StartLevel(data);
    _debug->StartLevel(data);
    auto* system = data.game->system.get();
    if (system)
        system->OnLevelStart();

    std::shared_ptr<LevelData> level = data.level;
    if (level->root)
        co_yield level->root->CoStartLevel(data);

    if (level->cleared) {
        data.user->ClearLevel();
        if (system)
            system->OnLevelEnd();
    } else if (level->failed || level->retry) {
        data.user->Save();
        if (system)
            system->OnLevelFail();
    }

    // The pacing interval comes from the remote configuration; a new player meets no ad before
    // the first cleared level.
    AdData& ad = *data.game->ad;
    if (system)
        ad.SetInterstitialDuration(system->InterstitialIntervalSeconds());
    if (!data.game->inEditor && data.user->totalLevel > 0 && ad.RequestInterstitial()) {
        Log::Info("[GameManager.CoStartLevel] インステを表示します");
        if (system)
            co_yield system->CoShowInterstitial();
        ad.OnCompleteShowInterstitial();
    }
}

bool GameManager::SettingsOpen() const {
    return _ui && _ui->SettingsOpen();
}

void GameManager::ManualLateUpdate(Data& data) {
    if (data.level && data.level->root) {
        data.level->root->ManualLateUpdate(data);
        if (_camera)
            _camera->ManualLateUpdate(data);
    }
}
