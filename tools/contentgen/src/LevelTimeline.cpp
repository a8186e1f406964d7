// The first level's timeline: the grunts' moves, one set-IK mark before each grunt's strike, and
// the clear mark once both have fallen. Grunts move only through their animation clips, never a
// transform track, so nothing drags a felled grunt's ragdoll.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

constexpr const char* kIdle = "Animations/Idle";

// Timeline seconds at the level's normal pace.
constexpr float kFirstSetIk = 1.5f;
constexpr float kSecondSetIk = 3.5f;
constexpr float kClear = 5.0f;
constexpr float kEnd = 6.0f;

Json Clip(const std::string& clip, float start, float duration) {
    return {{"clip", clip}, {"start", Round(start)}, {"duration", Round(duration)}};
}

Json GruntTrack(const LevelGrunt& grunt) {
    return {{"name", grunt.name}, {"type", "Animation"}, {"clips", Json::array({Clip(kIdle, 0, kEnd)})}};
}

Json Marker(float time, const std::string& signal) {
    return {{"time", Round(time)}, {"signal", signal}};
}

}  // namespace

Json Level01TimelineJson() {
    Json tracks = Json::array();
    for (const LevelGrunt& grunt : LevelGrunts())
        tracks.push_back(GruntTrack(grunt));
    tracks.push_back({{"name", "Signals"},
                      {"type", "Signal"},
                      {"markers", Json::array({Marker(kFirstSetIk, "Signal_RightHand"),
                                               Marker(kSecondSetIk, "Signal_RightLeg"),
                                               Marker(kClear, "Signal_ClearLevel")})}});
    Json timeline;
    timeline["duration"] = Round(kEnd);
    timeline["tracks"] = tracks;
    return timeline;
}

}  // namespace contentgen
