/*
 * Tests a loaded level's object tree, and the timeline on its root, against what play relies on,
 * and appends a text for each broken rule to a list the caller owns. CheckLevelRules is the one
 * entry; it runs the checks one after another and none of them stops the next, so a single pass
 * gathers the problems of the whole level. Where the player or the timeline is absent, one check
 * reports it and the others that need it return silently, which keeps one cause from filling the
 * list. Nothing is returned: a list that has not grown means the level passed.
 */
#include "LevelRules.h"

#include <algorithm>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TrackAsset.h"
#include "input/DfButton.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "state/LevelConstants.h"

namespace {

// Takes the resource path without its ending: "Levels/Level01/Level" becomes
// "Levels/Level01/Level.prefab.json", the name to open when fixing the problem.
std::string PrefabFile(const std::string& path) {
    return path + ".prefab.json";
}

// One marker with the clear signal, on whichever output track, is enough. This is also the check
// that reports a missing timeline on behalf of the others that read it.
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
    // The return leaves both loops at the first match, so reaching the line after them means that
    // no track holds the signal.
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
    // Silent because CheckClearSignal already reports a level without a timeline.
    if (!director || !director->playableAsset())
        return;
    // Marks are summed over all output tracks, not per track.
    size_t marks = 0;
    for (const engine::TrackAsset* track : director->playableAsset()->GetOutputTracks())
        for (const engine::Marker& marker : track->GetMarkers())
            if (LevelUtil::IsSetIkSignal(marker.signal))
                ++marks;
    size_t enemies = root.GetComponentsInChildren<Enemy>().size();
    // Only a surplus is wrong: two marks with three enemies pass, three marks with two enemies are
    // reported.
    if (marks > enemies)
        problems.push_back(director->playableAsset()->path() +
                           ".timeline.json: field \"tracks\": " + std::to_string(marks) +
                           " set-IK marks but only " + std::to_string(enemies) + " enemies in the level");
}

// What the level start cannot do without.
void CheckCast(const std::string& prefabPath, const engine::GameObject& root,
               std::vector<std::string>& problems) {
    // The player may sit deeper in the tree, while the impulse source below has to be on the root
    // object itself.
    if (!root.GetComponentInChildren<Player>())
        problems.push_back(PrefabFile(prefabPath) + ": object \"<root>\": no Player below the level root");
    if (!root.GetComponent<engine::CinemachineImpulseSource>())
        problems.push_back(
            PrefabFile(prefabPath) +
            ": object \"<root>\": field \"CinemachineImpulseSource\": the level root has no impulse source");
}

void CheckGround(const std::string& prefabPath, const engine::GameObject& root,
                 std::vector<std::string>& problems) {
    // Read from a default-constructed LevelConstants, so the rule and its message follow the
    // number set there and need no change of their own.
    const int ground = LevelConstants{}.layerGround;
    // One solid collider on the layer settles it. A trigger on that layer does not count, since it
    // holds nothing up.
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>())
        if (collider->gameObject()->layer() == ground && !collider->isTrigger)
            return;
    problems.push_back(PrefabFile(prefabPath) + ": field \"layer\": no solid collider on the ground layer " +
                       std::to_string(ground) + ", so a dragged handle can sink below the floor");
}

// A bone of a character's skeleton, found by its name anywhere below the character.
engine::Transform* FindBone(const engine::Transform& root, std::string_view name) {
    // Depth first: a child is compared before its own descendants, and those before its next
    // sibling, so with duplicate names the first in that order wins. The starting transform itself
    // is never compared. Null means that no descendant has the name.
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject()->GetName() == name)
            return child;
        if (engine::Transform* found = FindBone(*child, name))
            return found;
    }
    return nullptr;
}

using engine::HumanBodyBones;

// The player's solver, its handles' button, a target for the body and each limb, and a rigid body
// on each of the six bones a blow is struck with.
void CheckPlayer(const std::string& prefabPath, const engine::GameObject& root,
                 std::vector<std::string>& problems) {
    // Looks at the one player the search returns; when there is none, CheckCast has the problem on
    // its list.
    Player* player = root.GetComponentInChildren<Player>();
    if (!player)
        return;
    std::string where = PrefabFile(prefabPath) + ": object \"" + player->gameObject()->GetName() + "\": ";
    if (!player->GetComponentInChildren<engine::FullBodyBipedIk>(true))
        problems.push_back(where + "field \"FullBodyBipedIk\": the player has no IK solver");
    if (!player->GetComponentInChildren<DfButton>(true))
        problems.push_back(where + "field \"DfButton\": the player has no button for its handles");
    // Gathers the types first, so that each missing one gets its own problem. Two targets of the
    // same type pass.
    std::vector<PlayerIkType> targets;
    for (PlayerIkTransform* target : player->GetComponentsInChildren<PlayerIkTransform>(true))
        targets.push_back(target->ikType());
    for (PlayerIkType type : {PlayerIkType::Body, PlayerIkType::LeftHand, PlayerIkType::RightHand,
                              PlayerIkType::LeftLeg, PlayerIkType::RightLeg})
        if (std::find(targets.begin(), targets.end(), type) == targets.end())
            problems.push_back(where + "field \"PlayerIkTransform\": no target of type " +
                               std::to_string(static_cast<int>(type)));
    // A new bone that strikes blows belongs in this list, or its missing body goes unreported.
    for (HumanBodyBones bone :
         {HumanBodyBones::Head, HumanBodyBones::Hips, HumanBodyBones::LeftHand, HumanBodyBones::RightHand,
          HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot}) {
        std::string_view name = engine::HumanBoneName(bone);
        engine::Transform* found = FindBone(*player->transform(), name);
        // The null test must come first, as it guards the call after it. A missing bone and a bone
        // without a body give the same message, and a body on a child of the bone does not count.
        if (!found || !found->gameObject()->GetComponent<engine::Rigidbody>())
            problems.push_back(where + "field \"Rigidbody\": no rigid body on the bone " + std::string(name));
    }
}

// Each enemy's ragdoll hangs from its hips, which the blow flings.
void CheckEnemies(const std::string& prefabPath, const engine::GameObject& root,
                  std::vector<std::string>& problems) {
    std::string_view hips = engine::HumanBoneName(HumanBodyBones::Hips);
    // The search starts at each enemy's own transform, so hips elsewhere in the level cannot stand
    // in for missing ones.
    for (Enemy* enemy : root.GetComponentsInChildren<Enemy>(true))
        if (!FindBone(*enemy->transform(), hips))
            problems.push_back(PrefabFile(prefabPath) + ": object \"" + enemy->gameObject()->GetName() +
                               "\": the enemy has no bone " + std::string(hips));
}

// The play, replay and fail camera groups; the replay has an overview and then one camera per enemy.
void CheckCameras(const std::string& prefabPath, const engine::GameObject& root,
                  std::vector<std::string>& problems) {
    // Each missing group is a problem of its own, so a level without camera groups yields three.
    for (const char* group :
         {LevelUtil::kDefaultCameras, LevelUtil::kReplayCameras, LevelUtil::kFailedCameras})
        if (!root.transform()->Find(group))
            problems.push_back(PrefabFile(prefabPath) + ": object \"" + group +
                               "\": the camera group is missing");
    engine::Transform* replay = root.transform()->Find(LevelUtil::kReplayCameras);
    // The loop above has already reported the missing replay group; counting its cameras would
    // need the group itself.
    if (!replay)
        return;
    size_t enemies = root.GetComponentsInChildren<Enemy>(true).size();
    // Counts direct children only, whatever they are, so a helper object placed straight under the
    // group is taken for a camera.
    auto cameras = static_cast<size_t>(replay->childCount());
    // The count must match exactly: three enemies need four children, and both three and five are
    // reported. A level without enemies still needs one, for the overview.
    if (cameras != enemies + 1)
        problems.push_back(PrefabFile(prefabPath) + ": object \"" + LevelUtil::kReplayCameras +
                           "\": " + std::to_string(cameras) +
                           " replay cameras, but the overview and one per enemy make " +
                           std::to_string(enemies + 1));
}

// A transform track would pull a felled enemy's ragdoll back along its keys.
void CheckEnemyTracks(const engine::GameObject& root, std::vector<std::string>& problems) {
    auto* director = root.GetComponent<engine::PlayableDirector>();
    if (!director || !director->playableAsset())
        return;
    for (const engine::TrackAsset* track : director->playableAsset()->GetOutputTracks()) {
        // Tracks of other kinds may be bound to an enemy; only this kind is refused.
        if (std::string_view(track->kind()) != "Transform")
            continue;
        // The director keeps the bindings of all tracks in one list, so it is walked for each
        // transform track and matched by track name further down.
        for (const engine::TrackBinding& binding : director->bindings()) {
            // A binding may hold a game object or one of its components, and both are reduced to
            // the game object. If neither cast succeeds, as with an empty binding, object stays
            // null and the binding is passed over.
            auto* object = dynamic_cast<engine::GameObject*>(binding.object.get());
            if (auto* component = dynamic_cast<engine::Component*>(binding.object.get()))
                object = component->gameObject();
            // Looking up through the parents catches a track bound to a part of the enemy, such as
            // a bone, and not just to the enemy's own object. Each such binding adds a problem.
            if (binding.track == track->name() && object && object->GetComponentInParent<Enemy>(true))
                problems.push_back(director->playableAsset()->path() +
                                   ".timeline.json: field \"tracks\": the transform track \"" +
                                   track->name() + "\" moves the enemy \"" + object->GetName() + "\"");
        }
    }
}

}  // namespace

// Appends to problems and leaves earlier entries alone, so one list can serve many levels. No
// check reads what another wrote; their order decides only the order of the messages.
void CheckLevelRules(const std::string& prefabPath, const engine::GameObject& root,
                     std::vector<std::string>& problems) {
    CheckCast(prefabPath, root, problems);
    CheckClearSignal(prefabPath, root, problems);
    CheckSetIkMarks(root, problems);
    CheckGround(prefabPath, root, problems);
    CheckPlayer(prefabPath, root, problems);
    CheckEnemies(prefabPath, root, problems);
    CheckCameras(prefabPath, root, problems);
    CheckEnemyTracks(root, problems);
}
