#include "level/Level.h"

#include "frame/Data.h"

Routine Level::CoStartLevel(Data& data) {
    std::shared_ptr<LevelData> level = data.level;
    while (level->loop())
        co_yield nullptr;
}

void Level::ManualLateUpdate(Data&) {}
