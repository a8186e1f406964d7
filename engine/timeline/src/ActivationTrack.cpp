/*
 * Switches bound objects on and off from time ranges. One track toggles the object bound to its
 * own name; the other picks a live camera from its shots and switches the rest off. Both work out
 * the whole on/off state from the time passed in, so jumping back gives the same result as playing
 * up to that point.
 */
#include "engine/timeline/ActivationTrack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// A range of zero length passes. The finite test comes first because NaN would slip through the
// comparisons.
void CheckRange(const TimeRange& range) {
    if (!std::isfinite(range.start) || !std::isfinite(range.end) || range.start < 0.0)
        throw std::invalid_argument("a range needs a finite start >= 0 and a finite end");
    if (range.end < range.start)
        throw std::invalid_argument("a range ends before it starts");
}

// Does nothing for a missing object, or when the object's own flag already matches, so repeated
// evaluation doesn't set it again.
void SetActive(GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

}  // namespace

void ActivationTrack::AddRange(TimeRange range) {
    CheckRange(range);
    ranges_.push_back(range);
}

double ActivationTrack::end() const {
    double last = TrackAsset::end();
    for (const TimeRange& range : ranges_)
        last = std::max(last, range.end);
    return last;
}

void ActivationTrack::Evaluate(double time, double duration, TrackBindings& bindings) const {
    bool active = std::any_of(ranges_.begin(), ranges_.end(),
                              [&](const TimeRange& range) { return range.Contains(time, duration); });
    SetActive(bindings.Bound(name()), active);
}

void CameraShotTrack::AddShot(Shot shot) {
    CheckRange(shot.range);
    if (shot.camera.empty())
        throw std::invalid_argument("a shot needs a camera");
    shots_.push_back(std::move(shot));
}

// Of the shots covering the time the latest start wins, and on equal starts the one added last:
// with A over 0 to 4 and B over 2 to 6, B is live at 3. An empty result makes Evaluate switch
// every bound camera off.
std::string CameraShotTrack::LiveCamera(double time, double duration) const {
    const Shot* live = nullptr;
    for (const Shot& shot : shots_)
        if (shot.range.Contains(time, duration) && (!live || shot.range.start >= live->range.start))
            live = &shot;
    return live ? live->camera : std::string();
}

// Shots are bound by camera name, not by the track's name, and a camera used by several shots is
// listed once.
std::vector<std::string> CameraShotTrack::bindingKeys() const {
    std::vector<std::string> keys;
    for (const Shot& shot : shots_)
        if (std::find(keys.begin(), keys.end(), shot.camera) == keys.end())
            keys.push_back(shot.camera);
    return keys;
}

double CameraShotTrack::end() const {
    double last = TrackAsset::end();
    for (const Shot& shot : shots_)
        last = std::max(last, shot.range.end);
    return last;
}

void CameraShotTrack::Evaluate(double time, double duration, TrackBindings& bindings) const {
    std::string live = LiveCamera(time, duration);
    // Switch the others off first, so the live camera is the most recently activated one.
    for (const std::string& camera : bindingKeys())
        if (camera != live)
            SetActive(bindings.Bound(camera), false);
    if (!live.empty())
        SetActive(bindings.Bound(live), true);
}

}  // namespace engine
