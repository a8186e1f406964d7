#pragma once

#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/timeline/TrackAsset.h"

namespace engine {

// A clip placed on a track: it plays from `start` for `duration` seconds, beginning `clipIn`
// seconds into the clip, at `speed`.
struct TimelineClip {
    std::shared_ptr<AnimationClip> clip;
    double start = 0.0;
    double duration = 0.0;
    double clipIn = 0.0;
    double speed = 1.0;

    double end() const { return start + duration; }
    float ClipTime(double time) const { return static_cast<float>(clipIn + (time - start) * speed); }
};

// Poses a bound Animator from a sequence of clips. Overlapping clips cross-fade over the
// overlap; before the first clip the first frame holds, in gaps and after the last clip the last
// frame of the clip before holds.
class AnimationTrack : public TrackAsset {
public:
    using TrackAsset::TrackAsset;
    const char* kind() const override { return "Animation"; }
    const char* requiredComponent() const override { return "Animator"; }

    // Clips are kept in start order. Throws std::invalid_argument for a clip without an asset,
    // a negative or non-finite start, or a duration or speed not above 0.
    void AddClip(TimelineClip clip);
    const std::vector<TimelineClip>& clips() const { return clips_; }

    // Where two clips cross-fade, a bone only one of them keys fades from or to rest.
    HumanPose SamplePose(double time, const HumanPose& rest = {}) const;
    double end() const override;
    void Evaluate(double time, double duration, TrackBindings& bindings) const override;

private:
    std::vector<TimelineClip> clips_;
};

}  // namespace engine
