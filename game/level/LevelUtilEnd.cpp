// The level's endings: the clear and fail screens while the timeline runs on, and the endless
// replay of a cleared level until the next button.
#include <algorithm>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/timeline/PlayableDirector.h"
#include "input/DfButton.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/CameraManager.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"
#include "state/ManualCoroutine.h"
#include "ui/DebugManager.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

Routine LevelUtil::CoScreenWhileTimelineRuns(Data& data, Routine screen) {
    ManualCoroutine wrapper(std::move(screen), true);
    while (wrapper.MoveNext()) {
        UpdatePlayableDirector(data);
        co_yield nullptr;
    }
}

Routine LevelUtil::CoClearLevel(Data& data) {
    co_yield CoScreenWhileTimelineRuns(data, data.game->ui->CoClearLevel());
}

Routine LevelUtil::CoFailLevel(Data& data) {
    co_yield CoScreenWhileTimelineRuns(data, data.game->ui->CoFailLevel());
}

void LevelUtil::StartReplay(Data& data, Transform* replayCameras) {
    LevelData& level = *data.level;
    level.playableDirector->SetTime(0.0);
    level.playableDirector->Evaluate();
    level.player->StartReplay(data);
    level.levelRecorder->StartReplay();
    data.game->ui->StartReplay();
    ActivateOnlyChild(replayCameras, 0);
    for (const Ref<Enemy>& enemy : level.enemies)
        enemy->Replay(data);
    data.game->camera->StartReplay(data);
}

Routine LevelUtil::CoClearLevelAndReplay(Data& data) {
    co_yield CoClearLevel(data);
    LevelData& level = *data.level;
    GameObject* replayGroup = FindCameras(data, kReplayCameras);
    if (!replayGroup || !level.levelRecorder)
        co_return;
    level.replay = true;
    if (GameObject* cameras = FindCameras(data, kDefaultCameras))
        cameras->SetActive(false);
    replayGroup->SetActive(true);
    Transform* replayCameras = replayGroup->transform();
    StartReplay(data, replayCameras);

    LevelRecorder& recorder = *level.levelRecorder;
    // The last recorded frame already shown in this pass. A frame's range begins where the one
    // before ended, so without this the recorded hit on that boundary would be replayed twice
    // (two bursts of blood, two shakes).
    int shown = -1;
    while (true) {
        DfButton* next = data.game->ui->replay()->nextButton();
        if (next && next->justClicked())
            co_return;
        if (recorder.normalizedTime() >= 1.0f) {
            StartReplay(data, replayCameras);
            shown = -1;
        }
        shown = recorder.VisitBlowsPassed(shown, [&](int, const AttackData& attack) {
            ActivateOnlyChild(replayCameras, attack.enemyIndex + 1);
            if (attack.enemy)
                attack.enemy->ReplayDamage(data, attack);
        });
        level.playableDirector->SetTime(level.playableDirector->time() + Time::deltaTime);
        level.playableDirector->Evaluate();
        if (auto* debug = data.game->debug.get())
            debug->UpdateEvent(data);
        co_yield nullptr;
    }
}
