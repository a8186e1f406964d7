// The level timeline's marks, its hand stepping, and the camera groups under the level root.
#include <algorithm>
#include <limits>

#include "engine/timeline/PlayableDirector.h"
#include "level/Level.h"
#include "level/LevelUtil.h"
#include "state/Data.h"

// ReadTimelineMarks collects the posing and clear times once, and UpdatePlayableDirector then
// steps the clock by hand, stopping exactly on a mark and raising its flag for the rest of the
// level update. The camera helpers look groups up by path under the level root and switch them on
// or off.
bool LevelUtil::IsSetIkSignal(const std::string& signal) {
    return signal == "Signal_Body" || signal == "Signal_LeftHand" || signal == "Signal_LeftLeg" ||
           signal == "Signal_RightHand" || signal == "Signal_RightLeg";
}

// Null when the level has no such group, so callers check before use.
GameObject* LevelUtil::FindCameras(Data& data, const char* path) {
    Transform* found = data.level->root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// An index outside the group switches every child off.
void LevelUtil::ActivateOnlyChild(Transform* group, int index) {
    for (int i = 0; i < group->childCount(); ++i)
        group->GetChild(i)->gameObject()->SetActive(i == index);
}

void LevelUtil::ReadTimelineMarks(Data& data) {
    LevelData& level = *data.level;
    for (const engine::TrackAsset* track : level.playableDirector->playableAsset()->GetOutputTracks())
        for (const engine::Marker& marker : track->GetMarkers()) {
            auto time = static_cast<float>(marker.time);
            if (IsSetIkSignal(marker.signal))
                level.setIkTimes.push_back(time);
            else if (marker.signal == kClearSignal)
                level.clearTime = time;
        }
    // Marks arrive track by track, so 4.0, 7.5 and then 2.0 are possible; the posing index and the
    // opening shot both need them in time order.
    std::sort(level.setIkTimes.begin(), level.setIkTimes.end());
}

void LevelUtil::ActivateStartCameras(Data& data) {
    if (GameObject* cameras = FindCameras(data, kDefaultCameras))
        cameras->SetActive(true);
    if (GameObject* cameras = FindCameras(data, kReplayCameras))
        cameras->SetActive(false);
    if (GameObject* cameras = FindCameras(data, kFailedCameras))
        cameras->SetActive(false);
}

void LevelUtil::UpdatePlayableDirector(Data& data) {
    LevelData& level = *data.level;
    engine::PlayableDirector& director = *level.playableDirector;
    auto t0 = static_cast<float>(director.time());
    float t1 = t0 + Time::deltaTime;
    float time = t1;
    if (level.loop()) {
        // Past the last posing mark, the largest float stands in and no step can reach it.
        float next = level.setIkTimeIndex < static_cast<int>(level.setIkTimes.size())
                         ? level.setIkTimes[level.setIkTimeIndex]
                         : std::numeric_limits<float>::max();
        // From 1.98 with a step of 0.033 the clock would reach 2.013, so a mark at 2.0 stops it
        // there. The start is included: the same mark matches again next frame unless
        // setIkTimeIndex has moved on. One exactly at t1 waits for the next step.
        if (t0 <= next && next < t1) {
            level.justSetIk = true;
            time = next;
        } else if (t0 <= level.clearTime && level.clearTime < t1) {
            level.justClearLevel = true;
            time = level.clearTime;
        }
    }
    director.SetTime(time);
    director.Evaluate();
}
