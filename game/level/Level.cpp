/*
 * Runs a level attempt as a coroutine: each pass makes one ManualUpdate and yields, and once the
 * level's loop condition fails an ending is chosen. An update handles input first, then lets a
 * contact event or a level flag start a sequence, and calls RunCoroutine after that. The sequences
 * share their state through the LevelData held by Data: CoSetIk opens a slowed posing phase, while
 * CoResetIk and CoReturnToNormalTimeScale ease the pose and the time scale back.
 */
#include "level/Level.h"

#include <algorithm>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "input/DfButton.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"
#include "state/EaseUtil.h"
#include "state/ManualCoroutine.h"
#include "state/UserData.h"
#include "state/YieldRoutine.h"
#include "ui/DebugManager.h"
#include "ui/UiManager.h"

Routine Level::CoStartLevel(Data& data) {
    // Kept for CoSetIk and CoSetIkTimeScale, which take no Data argument, so it must be set before
    // the first update.
    _data = &data;
    LevelUtil::StartLevel(data, _timeScale);
    while (data.level->loop()) {
        ManualUpdate(data);
        if (auto* debug = data.game->debug.get())
            debug->UpdateEvent(data);
        co_yield nullptr;
    }
    const LevelData& level = *data.level;
    // Cleared is tested before failed and so wins if both are set; with neither set, as after a
    // plain retry, no ending plays.
    if (level.cleared && data.user->testReplay)
        co_yield LevelUtil::CoClearLevelAndReplay(data);
    else if (level.cleared)
        co_yield LevelUtil::CoClearLevel(data);
    else if (level.failed)
        co_yield LevelUtil::CoFailLevel(data);
}

void Level::ManualUpdate(Data& data) {
    LevelData& level = *data.level;
    if (auto* ui = data.game->ui.get(); ui && ui->retryButton() && ui->retryButton()->justClicked())
        level.retry = true;
    LevelUtil::UpdateInput(data);
    // The solver reads the IK targets after this update: a blow's target the physics step has flung
    // on, or one its limb fell short of at the last solve, goes back within that solve's reach.
    if (level.player)
        level.player->KeepIkTargetsWithinReach();
    // The event must be read before ClearEventData discards it on the next line.
    StartEventSequence(data);
    LevelUtil::ClearEventData(data);
    LevelUtil::SetTimeScale(data);
    LevelUtil::UpdatePlayableDirector(data);
    if (level.justSetIk && LevelUtil::SetIkEnabled(data))
        LevelUtil::StartCoroutine(data, CoSetIk());
    if (level.justClearLevel && LevelUtil::ClearLevelEnabled(data))
        level.cleared = true;
    LevelUtil::RunCoroutine(data);
    // Both flags last for one update: they are dropped even when the checks above refused them, so
    // a refused signal is not tried again later.
    level.justSetIk = false;
    level.justClearLevel = false;
}

// Starts at most one sequence per update; with no event all three casts give null and nothing
// starts.
void Level::StartEventSequence(Data& data) {
    std::shared_ptr<EventData> event = LevelUtil::GetEventData(data);
    if (auto damage = std::dynamic_pointer_cast<DamageData>(event))
        LevelUtil::StartCoroutine(data, CoDamage(data, damage));
    else if (auto shield = std::dynamic_pointer_cast<ShieldData>(event))
        LevelUtil::StartCoroutine(data, CoShield(data, shield));
    else if (auto attack = std::dynamic_pointer_cast<AttackData>(event))
        LevelUtil::StartCoroutine(data, CoAttack(data, attack));
}

void Level::ManualLateUpdate(Data& data) {
    LevelData& level = *data.level;
    if (level.player)
        level.player->ManualLateUpdate(data);
    for (const Ref<Enemy>& enemy : level.enemies)
        if (enemy)
            enemy->ManualLateUpdate(data);
    if (level.levelRecorder)
        level.levelRecorder->ManualLateUpdate(data);
}

Routine Level::CoSetIk() {
    Data& data = *_data;
    LevelData& level = *data.level;
    Log::Info("[Level.CoSetIk]");
    ++level.setIkTimeIndex;
    level.process.setIk = true;

    Player& player = *level.player;
    player.ikUiButton()->gameObject()->SetActive(true);
    player.SetIkUi(PlayerIkType::All, true);
    // The number of killed enemies is the index of the next target: with one of three killed,
    // enemies[1] is chosen. Once all are killed the previous target stays.
    if (level.killedEnemies.size() < level.enemies.size()) {
        level.targetEnemy = level.enemies[level.killedEnemies.size()];
        level.targetEnemy->SetIk(data);
    }

    float slow = level.constants.defaultSlowTimeScale;
    // The default is a lower bound: an enemy's slow value counts only when it is the larger of the
    // two.
    if (data.user->testSlowMotionEnabled && level.targetEnemy)
        slow = std::max(level.targetEnemy->slow(), slow);
    level.timeScale = slow;
    LevelUtil::SetTimeScale(data);
    LevelUtil::PlaySe(data, "se_slow_in");

    player.SetFollowBone(true);
    player.SetIkWeight(0.0f);
    // Until a blow of the player's has ever landed, the level's first phase shows the move.
    if (level.setIkTimeIndex == 1 && !UserData::BlowEverLanded())
        player.ShowMove(data);
    level.process.ikEnabled = true;
    co_yield nullptr;
    co_yield nullptr;

    // Set two yields after ikEnabled, so posing is open before damage is.
    level.process.damageEnabled = true;
    if (level.targetEnemy && level.targetEnemy->slowFrame() > 0.0f)
        level.enemyStopCoroutine = std::make_shared<ManualCoroutine>(CoSetIkTimeScale(), true);
}

Routine Level::CoSetIkTimeScale() {
    Data& data = *_data;
    float from = Time::timeScale;
    // slowFrame is counted at 60 frames to the second, so 30 gives a duration of 0.5. The caller
    // starts this only for a target whose count is above zero.
    float duration = data.level->targetEnemy->slowFrame() / 60.0f;
    float to = data.level->constants.defaultSlowTimeScale;
    CO_YIELD_ROUTINE(EaseUtil::CoInCubic(duration, [&data, from, to](float r) {
        data.level->timeScale = Mathf::Lerp(from, to, r);
        LevelUtil::SetTimeScale(data);
    }));
}

Routine Level::CoResetIk(Data& data) {
    LevelData& level = *data.level;
    Player& player = *level.player;
    player.SetIkUiArrow(data, PlayerIkType::None, false);
    co_yield ManualCoroutine::CoWait(level.constants.resetIkDelay, true);
    player.SetTrail(data, PlayerIkType::All, false);
    // The weight runs opposite to the progress: at r = 0.25 it is 0.75, and at r = 1 the pose is
    // fully released before OnEndAttack is called.
    CO_YIELD_ROUTINE(EaseUtil::CoLerp(
        level.constants.resetIkDuration, [&player](float r) { player.SetIkWeight(1.0f - r); }, true));
    player.OnEndAttack(data);
}

Routine Level::CoReturnToNormalTimeScale(Data& data, float delay, float duration) {
    co_yield ManualCoroutine::CoWait(delay, true);
    LevelUtil::PlaySe(data, "se_slow_out");
    // Read after the wait, so the ease starts from whatever scale holds by then. From 0.015 to a
    // normal scale of 1, the halfway value is 0.5075.
    float from = data.level->timeScale;
    float to = data.level->normalTimeScale;
    CO_YIELD_ROUTINE(EaseUtil::CoLerp(
        duration, [&data, from, to](float r) { data.level->timeScale = Mathf::Lerp(from, to, r); }, true));
}
