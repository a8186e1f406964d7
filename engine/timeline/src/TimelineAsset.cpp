/*
 * Holds a timeline's tracks in the order they were added and derives its length from them when
 * none is set.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

namespace engine {

double TimelineAsset::duration() const {
    // An explicit 0 is a set length; only a negative value falls through to the latest track end.
    if (duration_ >= 0.0)
        return duration_;
    double end = 0.0;
    for (const auto& track : tracks_)
        end = std::max(end, track->end());
    return end;
}

std::vector<const TrackAsset*> TimelineAsset::GetOutputTracks() const {
    std::vector<const TrackAsset*> tracks;
    for (const auto& track : tracks_)
        tracks.push_back(track.get());
    return tracks;
}

const TrackAsset* TimelineAsset::FindTrack(const std::string& name) const {
    for (const auto& track : tracks_)
        if (track->name() == name)
            return track.get();
    return nullptr;
}

}  // namespace engine
