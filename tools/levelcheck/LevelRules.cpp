#include "LevelRules.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/physics/Collider.h"
#include "engine/timeline/PlayableDirector.h"
#include "frame/LevelConstants.h"
#include "level/LevelUtil.h"
#include "player/Player.h"

namespace {

std::string PrefabFile(const std::string& path) {
    return path + ".prefab.json";
}

void CheckClearSignal(const std::string& prefabPath, const engine::GameObject& root,
                      std::vector<std::string>& problems) {
    auto* director = root.GetComponent<engine::PlayableDirector>();
    if (!director || !director->playableAsset()) {
        problems.push_back(
            PrefabFile(prefabPath) +
            ": object \"<root>\": field \"PlayableDirector.playableAsset\": the level has no timeline");
        return;
    }
    const auto& timeline = *director->playableAsset();
    for (const engine::TrackAsset* track : timeline.GetOutputTracks())
        for (const engine::Marker& marker : track->GetMarkers())
            if (marker.signal == LevelUtil::kClearSignal)
                return;
    problems.push_back(timeline.path() + ".timeline.json: field \"tracks\": no marker carries the signal \"" +
                       LevelUtil::kClearSignal + "\", so the level can never be cleared");
}

// Each set-IK phase targets the next enemy: a mark beyond the last enemy has no one to fight.
void CheckSetIkMarks(const engine::GameObject& root, std::vector<std::string>& problems) {
    auto* director = root.GetComponent<engine::PlayableDirector>();
    if (!director || !director->playableAsset())
        return;
    size_t marks = 0;
    for (const engine::TrackAsset* track : director->playableAsset()->GetOutputTracks())
        for (const engine::Marker& marker : track->GetMarkers())
            if (LevelUtil::IsSetIkSignal(marker.signal))
                ++marks;
    size_t enemies = root.GetComponentsInChildren<Enemy>().size();
    if (marks > enemies)
        problems.push_back(director->playableAsset()->path() +
                           ".timeline.json: field \"tracks\": " + std::to_string(marks) +
                           " set-IK marks but only " + std::to_string(enemies) + " enemies in the level");
}

// What the level start cannot do without.
void CheckCast(const std::string& prefabPath, const engine::GameObject& root,
               std::vector<std::string>& problems) {
    if (!root.GetComponentInChildren<Player>())
        problems.push_back(PrefabFile(prefabPath) + ": object \"<root>\": no Player below the level root");
    if (!root.GetComponent<engine::CinemachineImpulseSource>())
        problems.push_back(
            PrefabFile(prefabPath) +
            ": object \"<root>\": field \"CinemachineImpulseSource\": the level root has no impulse source");
}

void CheckGround(const std::string& prefabPath, const engine::GameObject& root,
                 std::vector<std::string>& problems) {
    const int ground = LevelConstants{}.layerGround;
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>())
        if (collider->gameObject()->layer() == ground && !collider->isTrigger)
            return;
    problems.push_back(PrefabFile(prefabPath) + ": field \"layer\": no solid collider on the ground layer " +
                       std::to_string(ground) + ", so a dragged handle can sink below the floor");
}

}  // namespace

void CheckLevelRules(const std::string& prefabPath, const engine::GameObject& root,
                     std::vector<std::string>& problems) {
    CheckCast(prefabPath, root, problems);
    CheckClearSignal(prefabPath, root, problems);
    CheckSetIkMarks(root, problems);
    CheckGround(prefabPath, root, problems);
}
