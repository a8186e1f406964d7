// Who each of the level's cameras keeps in the picture: every enemy in the opening shot, the
// struck enemy through its flight in the clear shot and the replay, the fallen fighter.
#include "enemy/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/timeline/PlayableDirector.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/FramingCamera.h"
#include "state/Data.h"

namespace {

Ref<Transform> Hips(engine::Animator* animator) {
    return Ref<Transform>(animator ? animator->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr);
}

Ref<Transform> Hips(const Ref<Enemy>& enemy) {
    return enemy ? Hips(enemy->animator()) : Ref<Transform>();
}

void Frame(GameObject* cameras, const std::vector<Ref<Transform>>& subjects) {
    if (!cameras)
        return;
    for (FramingCamera* framing : cameras->GetComponentsInChildren<FramingCamera>(true))
        framing->SetSubjects(subjects);
}

}  // namespace

void LevelUtil::FrameStartCameras(Data& data) {
    LevelData& level = *data.level;
    Ref<Transform> fighter = Hips(level.player->humanoid());
    std::vector<Ref<Transform>> everyone{fighter};
    for (const Ref<Enemy>& enemy : level.enemies)
        everyone.push_back(Hips(enemy));
    if (GameObject* cameras = FindCameras(data, kDefaultCameras))
        if (Transform* opening = cameras->transform()->Find(kOpeningCamera)) {
            Frame(opening->gameObject(), everyone);
            StartCoroutine(data, CoOpeningShot(data, Ref<GameObject>(opening->gameObject())));
        }
    Frame(FindCameras(data, kFailedCameras), {fighter});
}

// The opening shot holds until the first enemy is nearly in reach, then hands over to the play
// camera, whose blend is over by the first posing phase.
Routine LevelUtil::CoOpeningShot(Data& data, Ref<GameObject> opening) {
    LevelData& level = *data.level;
    float handOver = level.setIkTimes.empty() ? 0.0f : level.setIkTimes.front() - kOpeningHandOver;
    while (opening && level.playableDirector->time() < handOver)
        co_yield nullptr;
    if (opening)
        opening->SetActive(false);
}

void LevelUtil::ShowClearCamera(Data& data) {
    LevelData& level = *data.level;
    GameObject* cleared = FindCameras(data, kClearedCameras);
    if (!cleared)
        return;
    std::vector<Ref<Transform>> subjects{Hips(level.player->humanoid())};
    if (!level.killedEnemies.empty())
        subjects.push_back(Hips(level.killedEnemies.back()));
    Frame(cleared, subjects);
    if (GameObject* cameras = FindCameras(data, kDefaultCameras))
        cameras->SetActive(false);
    cleared->SetActive(true);
}

void LevelUtil::FrameReplayCameras(Data& data, Transform* replayCameras) {
    const auto& enemies = data.level->enemies;
    for (int i = 0; i < replayCameras->childCount() && i <= static_cast<int>(enemies.size()); ++i) {
        GameObject* camera = replayCameras->GetChild(i)->gameObject();
        // The overview shows the whole fight from where it stands; each enemy's camera follows it.
        if (i > 0)
            Frame(camera, {Hips(enemies[static_cast<size_t>(i - 1)])});
    }
}
