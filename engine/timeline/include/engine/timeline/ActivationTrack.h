#pragma once

#include <string>
#include <vector>

#include "engine/timeline/TrackAsset.h"

namespace engine {

// [start, end) in timeline seconds; a range reaching the timeline's end includes it.
struct TimeRange {
    double start = 0.0;
    double end = 0.0;
    bool Contains(double time, double duration) const {
        return time >= start && (time < end || (time == end && end >= duration));
    }
};

// The bound object is active inside the track's ranges and inactive outside them.
class ActivationTrack : public TrackAsset {
public:
    using TrackAsset::TrackAsset;
    const char* kind() const override { return "Activation"; }

    // Throws std::invalid_argument for a range that is not finite or ends before it starts.
    void AddRange(TimeRange range);
    const std::vector<TimeRange>& ranges() const { return ranges_; }

    double end() const override;
    void Evaluate(double time, double duration, TrackBindings& bindings) const override;

private:
    std::vector<TimeRange> ranges_;
};

// Which camera is live over which time range. Each shot names the binding of its camera
// object; at any time the shot that started last among those covering it is live: its camera
// is active and every other camera of the track inactive. The camera system decides from
// there (a live virtual camera is an active one), so this track knows nothing of cameras.
class CameraShotTrack : public TrackAsset {
public:
    struct Shot {
        std::string camera;
        TimeRange range;
    };

    using TrackAsset::TrackAsset;
    const char* kind() const override { return "CameraShot"; }

    void AddShot(Shot shot);
    const std::vector<Shot>& shots() const { return shots_; }
    // The live shot's camera binding at a time, or empty.
    std::string LiveCamera(double time, double duration) const;

    std::vector<std::string> bindingKeys() const override;
    double end() const override;
    void Evaluate(double time, double duration, TrackBindings& bindings) const override;

private:
    std::vector<Shot> shots_;
};

// A track that only carries markers.
class SignalTrack : public TrackAsset {
public:
    using TrackAsset::TrackAsset;
    const char* kind() const override { return "Signal"; }
    std::vector<std::string> bindingKeys() const override { return {}; }
    void Evaluate(double, double, TrackBindings&) const override {}
};

}  // namespace engine
