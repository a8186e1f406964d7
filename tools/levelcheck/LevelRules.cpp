#include "LevelRules.h"

#include "engine/physics/Collider.h"
#include "engine/timeline/PlayableDirector.h"
#include "frame/LevelConstants.h"
#include "level/LevelUtil.h"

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
    CheckClearSignal(prefabPath, root, problems);
    CheckGround(prefabPath, root, problems);
}
