// The sequences a contact starts: a blow on the target enemy, an enemy's strike on the player,
// and a touch on an enemy's shield.
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "level/EffectManager.h"
#include "level/Level.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/CameraManager.h"
#include "replay/LevelRecorder.h"
#include "services/sound/SoundManager.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "state/EaseUtil.h"
#include "state/ManualCoroutine.h"
#include "state/UserData.h"
#include "state/YieldRoutine.h"

namespace {

Vector3 HipsPosition(engine::Animator& animator) {
    return animator.GetBoneTransform(engine::HumanBodyBones::Hips)->position();
}

// The direction of the finger's last swipe, carried into the scene on the plane that faces the
// camera halfway between the player and its target.
Vector3 SwipeDirection(Data& data) {
    LevelData& level = *data.level;
    Vector3 middle =
        (level.player->humanoid()->bodyPosition() + level.targetEnemy->animator()->bodyPosition()) * 0.5f;
    Vector3 to = LevelUtil::ScreenPlanePoint(data, level.pointerDownScreenPosition, middle);
    Vector3 from = LevelUtil::ScreenPlanePoint(data, level.prevPointerDownScreenPosition, middle);
    return (to - from).normalized();
}

}  // namespace

Routine Level::CoAttack(Data& data, std::shared_ptr<AttackData> attackData) {
    LevelData& level = *data.level;
    Enemy* enemy = attackData->enemy.get();
    if (!enemy || enemy->killed())
        co_return;
    Log::Info("[Level.Attack] " + enemy->GetName());
    attackData->hitDirection = SwipeDirection(data);
    co_yield nullptr;
    co_yield nullptr;

    // The blow is decided a frame later: another sequence may have taken over meanwhile.
    if (!attackData->enemy || attackData->enemy->killed() || !level.process.eventEnabled())
        co_return;
    level.process.attack = true;
    level.enemyStopCoroutine = nullptr;
    level.killedEnemies.emplace_back(enemy);
    UserData::NoteBlowLanded();
    level.player->Attack(data, *attackData);
    level.timeScale = 0.015f;
    level.process.ikEnabled = false;
    if (auto* system = data.game->system.get())
        system->VibrateStrong();
    ++level.targetEnemyIndex;
    if (auto* effect = data.game->effect.get())
        effect->Attack(*attackData);
    if (level.levelRecorder)
        level.levelRecorder->AttackEnemy(attackData);
    CO_YIELD_ROUTINE(
        ManualCoroutine::CoWaitAll(CoResetIk(data),
                                   CoReturnToNormalTimeScale(data, level.constants.resetTimeScaleDelay,
                                                             level.constants.resetTimeScaleDuration),
                                   enemy->CoDamage(data, *attackData)));
    LevelUtil::EndAttack(data);
}

Routine Level::CoDamage(Data& data, std::shared_ptr<DamageData> damageData) {
    LevelData& level = *data.level;
    Log::Info("[Level.CoDamage]");
    level.process.damage = true;
    level.enemyStopCoroutine = nullptr;

    // An attack collider that no enemy owns (a stray part of the stage) still fails the level, only
    // without an enemy's strike; the fighter then falls away from where it was hit.
    Enemy* enemy = damageData->enemy.get();
    if (enemy)
        enemy->Attack(data);
    Player& player = *level.player;
    Vector3 from = enemy && enemy->animator() ? HipsPosition(*enemy->animator()) : damageData->hitPosition;
    Vector3 direction = (HipsPosition(*player.humanoid()) - from).normalized();
    // The player's fall runs on its own, whatever becomes of the level's sequences.
    StartCoroutine(player.CoDamage(data, damageData->hitPosition, direction));

    co_yield CoReturnToNormalTimeScale(data, 0.5f, 0.5f);
    if (GameObject* failed = LevelUtil::FindCameras(data, LevelUtil::kFailedCameras)) {
        if (GameObject* cameras = LevelUtil::FindCameras(data, LevelUtil::kDefaultCameras))
            cameras->SetActive(false);
        failed->SetActive(true);
    }
    co_yield ManualCoroutine::CoWait(1.0f, false);
    level.failed = true;
}

Routine Level::CoShield(Data& data, std::shared_ptr<ShieldData> shieldData) {
    LevelData& level = *data.level;
    Log::Info("[Level.CoShield]");
    level.process.shield = true;
    level.enemyStopCoroutine = nullptr;
    if (PlayerIkUi* held = level.pointerDownIkUi.get())
        LevelUtil::JustPointerUp(data, held);

    level.impulseSource->GenerateImpulse({1.0f, 1.5f, 0.0f});
    EffectManager::Sparks(transform(), shieldData->hitPosition, EffectManager::kShieldSparksScale);
    LevelUtil::PlaySe(data, "se_clank");

    co_yield ManualCoroutine::CoWait(0.2f, true);
    Player& player = *level.player;
    CO_YIELD_ROUTINE(EaseUtil::CoLerp(
        0.2f, [&player](float r) { player.SetIkWeight(1.0f - r); }, true));
    player.SetFollowBone(true);
    level.process.shield = false;
}
