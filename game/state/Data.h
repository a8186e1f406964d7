#pragma once

#include <memory>

#include "state/GameData.h"
#include "state/LevelData.h"
#include "state/UserData.h"

// Root of the shared state, created once at start-up and passed to every manager.
class Data {
public:
    Data();

    std::shared_ptr<UserData> user;
    std::shared_ptr<ProcessData> process;
    std::shared_ptr<GameData> game;
    std::shared_ptr<LevelData> level;

    // A fresh GameData (and with it a fresh pacing record) when the game starts.
    void StartGame() { game = std::make_shared<GameData>(); }
};
