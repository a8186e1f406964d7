// Preparing a freshly instantiated level: its timeline, characters, cameras, lights and recorder.
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/render/Light.h"
#include "engine/timeline/PlayableDirector.h"
#include "level/Level.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"

// Fills the level data from the components under the level root, then starts the characters on it.
// The timeline comes first because its marks are read from its asset, and the player and enemies
// are all collected before any of them is started. A missing timeline, player or impulse source
// throws, leaving the data partly filled.
void LevelUtil::StartLevel(Data& data, float timeScale) {
    LevelData& level = *data.level;
    Level& root = *level.root;
    level.playableDirector = root.GetComponent<engine::PlayableDirector>();
    if (!level.playableDirector || !level.playableDirector->playableAsset())
        throw std::runtime_error("[LevelUtil.StartLevel] the level \"" + root.GetName() +
                                 "\" has no timeline player with a timeline");
    // The level steps the timeline itself, one frame at a time.
    level.playableDirector->timeUpdateMode = engine::DirectorUpdateMode::Manual;
    ReadTimelineMarks(data);

    level.normalTimeScale = level.timeScale = timeScale;
    // The replay's lower bound follows the level's own pace: a time scale of 1.2 gives 0.3.
    level.replayMinTimeScale = 0.25f * timeScale;

    level.player = root.GetComponentInChildren<Player>();
    if (!level.player)
        throw std::runtime_error("[LevelUtil.StartLevel] the level \"" + root.GetName() + "\" has no Player");
    // The order found here fixes each enemy's index, which the target index and the replay cameras
    // rely on: enemy 0 belongs to camera child 1.
    for (Enemy* enemy : root.GetComponentsInChildren<Enemy>())
        level.enemies.emplace_back(enemy);

    level.impulseSource = root.GetComponent<engine::CinemachineImpulseSource>();
    if (!level.impulseSource)
        throw std::runtime_error("[LevelUtil.StartLevel] the level \"" + root.GetName() +
                                 "\" has no impulse source");
    level.impulseSource->m_ImpulseDefinition.m_TimeEnvelope.m_SustainTime = 0.3f;
    // Shakes keep their real-time pace through the slow motion.
    engine::ImpulseManager::instance().ignoreTimeScale = true;

    ActivateStartCameras(data);
    for (engine::Light* light : root.GetComponentsInChildren<engine::Light>())
        light->shadowStrength = 0.5f;

    level.player->StartLevel(data);
    for (const Ref<Enemy>& enemy : level.enemies)
        enemy->StartLevel(data);

    // Without this setting there is no recorder, and CoClearLevelAndReplay ends after the clear
    // screen.
    if (data.user->testReplay) {
        level.levelRecorder = root.gameObject()->AddComponent<LevelRecorder>();
        level.levelRecorder->Record();
    }
}
