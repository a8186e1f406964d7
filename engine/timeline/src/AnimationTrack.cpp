/*
 * Turns a time into a pose from a list of clips and hands it to the bound animator. AddClip checks
 * each clip and keeps the list sorted by start, which SamplePose relies on to stop its search
 * early and to tell the leading clip from the fading one. Evaluate then reports the animator to
 * the bindings so that it can be released later.
 */
#include "engine/timeline/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimationTrack::AddClip(TimelineClip clip) {
    if (!clip.clip)
        throw std::invalid_argument("a timeline clip needs an animation clip");
    if (!std::isfinite(clip.start) || clip.start < 0.0)
        throw std::invalid_argument("a timeline clip's start must be a finite number >= 0");
    if (!std::isfinite(clip.clipIn))
        throw std::invalid_argument("a timeline clip's clipIn must be finite");
    if (!std::isfinite(clip.speed) || clip.speed <= 0.0)
        throw std::invalid_argument("a timeline clip's speed must be above 0");
    // A duration of 0 stands for the clip's full length at its speed: 3 seconds at speed 2 take
    // 1.5 on the track. The check below therefore rejects negative durations and clips without
    // length.
    if (clip.duration == 0.0)
        clip.duration = clip.clip->length() / clip.speed;
    if (!std::isfinite(clip.duration) || clip.duration <= 0.0)
        throw std::invalid_argument("a timeline clip's duration must be above 0");
    // upper_bound puts a clip after those with the same start, so the one added last leads in
    // SamplePose.
    auto at = std::upper_bound(clips_.begin(), clips_.end(), clip.start,
                               [](double t, const TimelineClip& c) { return t < c.start; });
    clips_.insert(at, std::move(clip));
}

double AnimationTrack::end() const {
    double last = TrackAsset::end();
    for (const TimelineClip& clip : clips_)
        last = std::max(last, clip.end());
    return last;
}

HumanPose AnimationTrack::SamplePose(double time, const HumanPose& rest) const {
    if (clips_.empty())
        return {};
    if (time < clips_.front().start)
        return clips_.front().clip->Sample(clips_.front().ClipTime(clips_.front().start));
    // The latest-starting clip that covers the time leads; an earlier one still running fades out.
    const TimelineClip* lead = nullptr;
    const TimelineClip* fading = nullptr;
    // Each covering clip pushes the previous lead into the fading role, so with three overlapping
    // clips only the two latest starts are blended.
    for (const TimelineClip& clip : clips_) {
        if (clip.start > time)
            break;
        if (time < clip.end()) {
            fading = lead;
            lead = &clip;
        }
    }
    // In a gap or past the end, the clip that ended last holds its final frame. One is always
    // found for a finite time: the first clip has started by now and doesn't cover it, so it must
    // have ended.
    if (!lead) {
        const TimelineClip* before = nullptr;
        for (const TimelineClip& clip : clips_)
            if (clip.end() <= time && (!before || clip.end() >= before->end()))
                before = &clip;
        return before->clip->Sample(before->ClipTime(before->end()));
    }
    HumanPose pose = lead->clip->Sample(lead->ClipTime(time));
    if (!fading)
        return pose;
    // The weight runs from 0 at the lead's start to 1 at the fading clip's end. With clips over 0
    // to 3 and 2 to 5, time 2.5 gives 0.5 / 1 = 0.5.
    double overlap = fading->end() - lead->start;
    float weight = overlap > 0.0 ? static_cast<float>((time - lead->start) / overlap) : 1.0f;
    return HumanPose::Blend(fading->clip->Sample(fading->ClipTime(time)).Over(rest), pose.Over(rest), weight);
}

void AnimationTrack::Evaluate(double time, double, TrackBindings& bindings) const {
    GameObject* object = bindings.Bound(name());
    Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
    // A switched-off animator is left alone: its bones may belong to something else now (a ragdoll
    // that physics moves), and posing them would pin them to the timeline.
    if (!animator || !animator->enabled())
        return;
    animator->SetDrivenPose(SamplePose(time, animator->avatar().RestPose()));
    bindings.Drove(animator);
}

}  // namespace engine
