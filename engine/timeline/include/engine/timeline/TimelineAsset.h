#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Serialization.h"
#include "engine/timeline/TrackAsset.h"

namespace engine {

class AnimationClip;

// A timeline: output tracks and their markers. Read from ".timeline.json":
//   { "duration": 10,                       (optional: otherwise where the last track ends)
//     "tracks": [
//       {"name": "Enemy", "type": "Animation",
//        "clips": [{"clip": "Anims/Walk", "start": 0, "duration": 2, "clipIn": 0, "speed": 1}]},
//       {"name": "EnemyMove", "type": "Transform",
//        "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0, 1] or "euler": [0, 90, 0]}]},
//       {"name": "Props", "type": "Activation", "ranges": [{"start": 0, "end": 2}]},
//       {"name": "Shots", "type": "CameraShot", "shots": [{"camera": "CamA", "start": 0, "end": 2}]},
//       {"name": "Signals", "type": "Signal", "markers": [{"time": 1, "signal": "Signal_Body"}]} ] }
// Every track may carry "markers"; track names are unique. Errors are ContentError naming the file and the
// field.
class TimelineAsset : public Asset {
public:
    double duration() const;
    void SetDuration(double duration) { duration_ = duration; }

    std::vector<const TrackAsset*> GetOutputTracks() const;
    const TrackAsset* FindTrack(const std::string& name) const;
    template <typename T>
    T& AddTrack(std::string name) {
        auto track = std::make_unique<T>(std::move(name));
        T& added = *track;
        tracks_.push_back(std::move(track));
        return added;
    }

    // loadClip finds an animation clip by resource path (none when missing).
    static std::shared_ptr<TimelineAsset> FromJson(
        const Json& json, const std::string& file,
        const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip);

private:
    std::vector<std::unique_ptr<TrackAsset>> tracks_;
    double duration_ = -1.0;  // below 0: derived from the tracks
};

}  // namespace engine
