#include "flow/MainManager.h"

#include <clocale>
#include <locale>
#include <stdexcept>

#include "flow/GameManager.h"
#include "random/GameRandom.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "state/ManualCoroutine.h"

void MainManager::DescribeType(TypeBuilder<MainManager>& t) {
    t.Field("_system", &MainManager::_system).Field("_game", &MainManager::_game);
}

MainManager::MainManager() = default;
MainManager::~MainManager() = default;

void MainManager::OnEnable() {
    // Numbers are written and read with a point as decimal separator everywhere.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    Initialize();
}

void MainManager::Initialize() {
    _coroutine = std::make_unique<ManualCoroutine>(CoInitialize(), true);
}

Routine MainManager::CoInitialize() {
    Log::Info("[MainManager.CoInitialize]");
    if (_data)
        _data->process->initialize = true;
    // Before the save is read: a new player's group is the start-up's first draw.
    GameRandom::StartInstall();
    _data = std::make_unique<Data>();
    _data->process->initialize = true;
    if (!_system || !_game)
        throw std::runtime_error("[MainManager.CoInitialize] _system or _game of \"" + GetName() +
                                 "\" is not set");
    // The analytics group is drawn from the same groups as a new player's, so the two agree.
    Pelto::HyperCasual::SystemService::AbTestEntry entry{0, "df", _data->user->drawnTests};
    _system->ManualStart({entry}, nullptr);
    _game->Initialize(*_data);
    co_yield nullptr;
    _data->process->initialize = false;
    co_yield CoStartGame();
}

Routine MainManager::CoStartGame() {
    Log::Info("[MainManager.CoStartGame]");
    _data->StartGame();
    _game->StartGame(_system.get());
    while (true)
        co_yield _game->CoStartLevel();
}

// The game waits, frozen where it is, while the player answers the consent question or looks at
// the settings: no attempt starts or ends behind them.
bool MainManager::OnHold() const {
    return (_system && _system->ConsentPending()) || (_game && _game->SettingsOpen());
}

void MainManager::Update() {
    if (!_data || OnHold())
        return;
    if (!_data->process->initialize && _game) {
        _game->UpdateEvent();
        _game->ManualUpdate();
    }
    if (_coroutine)
        _coroutine->MoveNext();
}

void MainManager::LateUpdate() {
    if (_data && _game && !OnHold())
        _game->ManualLateUpdate(*_data);
}
