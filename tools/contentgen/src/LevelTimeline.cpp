// A level's timeline: the enemies walk up (their carts carry them; the walk cycle plays
// here), each makes its move on arrival, a set-IK mark stops the timeline as the move begins, and
// the clear mark follows once every enemy has fallen. Enemies move only through their clips and carts,
// never a transform track, so nothing drags a felled enemy's ragdoll.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

constexpr const char* kWalk = "Animations/EnemyStepIn";
constexpr const char* kGuard = "Animations/EnemyGuard";
// Neighbouring clips cross-fade over this many seconds.
constexpr float kBlend = 0.1f;

Json Clip(const std::string& clip, float start, float end) {
    return {{"clip", clip}, {"start", Round(start)}, {"duration", Round(end - start)}};
}

Json EnemyTrack(const LevelEnemy& enemy, float timelineEnd) {
    float actionEnd = enemy.arrival + enemy.actionLength;
    Json clips = Json::array({Clip(kWalk, 0, enemy.arrival + kBlend / 2),
                              Clip(enemy.action, enemy.arrival - kBlend / 2, actionEnd + kBlend / 2),
                              Clip(kGuard, actionEnd - kBlend / 2, timelineEnd)});
    return {{"name", enemy.name}, {"type", "Animation"}, {"clips", clips}};
}

Json Marker(float time, const std::string& signal) {
    return {{"time", Round(time)}, {"signal", signal}};
}

}  // namespace

Json LevelTimelineJson(const LevelDesign& design) {
    Json tracks = Json::array();
    Json markers = Json::array();
    for (const LevelEnemy& enemy : design.enemies) {
        tracks.push_back(EnemyTrack(enemy, design.timelineEnd()));
        markers.push_back(Marker(enemy.setIkTime, enemy.setIkSignal));
    }
    markers.push_back(Marker(design.clearTime(), "Signal_ClearLevel"));
    tracks.push_back({{"name", "Signals"}, {"type", "Signal"}, {"markers", markers}});
    Json timeline;
    timeline["duration"] = Round(design.timelineEnd());
    timeline["tracks"] = tracks;
    return timeline;
}

}  // namespace contentgen
