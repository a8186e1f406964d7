/*
 * Holds the whole state of one level attempt as plain fields that the level's parts share through
 * one object. The defaults describe an attempt that has just begun: no contacts, no pointer down
 * and no ending flag, so loop() is true from the start. Classes used through handles are only
 * declared here, which keeps this header free of their definitions.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "state/EventData.h"
#include "state/LevelConstants.h"

namespace engine {
class PlayableDirector;
class CinemachineImpulseSource;
}  // namespace engine

class Enemy;
class Level;
class LevelRecorder;
class ManualCoroutine;
class Player;
class PlayerIkUi;

// Everything about the current level attempt; replaced as a whole at every level start.
struct LevelData {
    float timeScale = 1.0f;
    float normalTimeScale = 1.0f;
    float replayMinTimeScale = 1.0f;
    LevelConstants constants;
    Ref<engine::PlayableDirector> playableDirector;
    int setIkTimeIndex = 0;
    std::vector<float> setIkTimes;
    float clearTime = 0.0f;
    bool justSetIk = false;
    bool justClearLevel = false;
    // The three lists keep contacts by kind, one for each type derived from EventData.
    std::vector<std::shared_ptr<AttackData>> attacks;
    std::vector<std::shared_ptr<DamageData>> damages;
    std::vector<std::shared_ptr<ShieldData>> shields;
    std::string name;
    // Its eventEnabled() tells whether contacts count; it is false in a new attempt, because setIk
    // starts false.
    LevelProcess process;
    // Setting any one of these three flags makes loop() false.
    bool cleared = false;
    bool failed = false;
    bool retry = false;
    // LevelRootTransform reads this handle without knowing the Level class, by casting the object
    // behind it to Component.
    Ref<Level> root;
    Ref<engine::CinemachineImpulseSource> impulseSource;
    Vector3 pointerDownPosition;
    Vector3 prevPointerDownPosition;
    bool pointerDown = false;
    Ref<PlayerIkUi> pointerDownIkUi;
    Vector3 pointerDownScreenPosition;
    Vector3 prevPointerDownScreenPosition;
    Vector3 prevPointerDownScreenPositionUpdate;
    Vector3 prevMouseVibrationPosition;
    Ref<Player> player;
    std::vector<Ref<Enemy>> enemies;
    int targetEnemyIndex = 0;
    Ref<Enemy> targetEnemy;
    std::vector<Ref<Enemy>> killedEnemies;
    bool replay = false;
    Ref<LevelRecorder> levelRecorder;
    std::vector<std::shared_ptr<ManualCoroutine>> coroutines;
    std::shared_ptr<ManualCoroutine> enemyStopCoroutine;

    // The level's update loop runs while none of the ending flags is set.
    bool loop() const { return !cleared && !failed && !retry; }
};
