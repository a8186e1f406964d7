// The per-frame helpers of the level update: time scale, permissions and the sequence runner.
#include "level/LevelUtil.h"
#include "state/Data.h"
#include "state/ManualCoroutine.h"

void LevelUtil::SetTimeScale(Data& data) {
    Time::timeScale = data.level->timeScale;
    // Physics keeps 50 steps per second of game time, however slow the game runs.
    Time::fixedDeltaTime = Time::timeScale * 0.02f;
}

bool LevelUtil::SetIkEnabled(Data& data) {
    const LevelData& level = *data.level;
    return !level.process.setIk && !level.process.damage && !level.process.attack && !level.replay;
}

bool LevelUtil::ClearLevelEnabled(Data& data) {
    return !data.level->process.damage && !data.level->replay;
}

void LevelUtil::StartCoroutine(Data& data, Routine routine) {
    data.level->coroutines.push_back(std::make_shared<ManualCoroutine>(std::move(routine), true));
}

void LevelUtil::RunCoroutine(Data& data) {
    // Keep the level's state alive through the pass: a sequence may end the attempt.
    std::shared_ptr<LevelData> level = data.level;
    auto& coroutines = level->coroutines;
    for (size_t index = 0; index < coroutines.size();) {
        // A sequence may start another one, which grows the list under this pass.
        std::shared_ptr<ManualCoroutine> coroutine = coroutines[index];
        if (coroutine->MoveNext())
            ++index;
        else
            coroutines.erase(coroutines.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (level->enemyStopCoroutine) {
        std::shared_ptr<ManualCoroutine> slowDown = level->enemyStopCoroutine;
        if (!slowDown->MoveNext() && level->enemyStopCoroutine == slowDown)
            level->enemyStopCoroutine = nullptr;
    }
}

void LevelUtil::EndAttack(Data& data) {
    LevelProcess& process = data.level->process;
    process.attack = false;
    process.setIk = false;
    process.damageEnabled = false;
}
