/*
 * Moves and turns a bound object along position and rotation keys. The setters reject badly timed
 * keys, which lets sampling use binary search and the end time come from the last key. Evaluation
 * finds the object by the track's name and writes its local transform, leaving a channel without
 * keys untouched.
 */
#include "engine/timeline/TransformTrack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

template <typename Key>
void CheckKeys(const std::vector<Key>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        // NaN compares false with everything, so it would slip past the order check below. Equal
        // neighbouring times are accepted.
        if (!std::isfinite(keys[i].time))
            throw std::invalid_argument("key " + std::to_string(i) + " has no finite time");
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw std::invalid_argument("key " + std::to_string(i) + " comes before the key ahead of it");
    }
}

// Needs at least one key, since front() on an empty vector is undefined; Evaluate checks first.
// Times outside the keys hold the nearest end value. With keys at 1 and 3, time 1.5 blends by
// 0.25.
template <typename Key, typename Mix>
auto Sample(const std::vector<Key>& keys, double time, Mix mix) {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    if (after == keys.begin())
        return keys.front().value;
    if (after == keys.end())
        return keys.back().value;
    const Key& before = *(after - 1);
    double span = after->time - before.time;
    float blend = span > 0.0 ? static_cast<float>((time - before.time) / span) : 0.0f;
    return mix(before.value, after->value, blend);
}

}  // namespace

void TransformTrack::SetPositionKeys(std::vector<PositionKey> keys) {
    // Checking before the assignment means a throw leaves the old keys in place.
    CheckKeys(keys);
    positions_ = std::move(keys);
}

void TransformTrack::SetRotationKeys(std::vector<RotationKey> keys) {
    CheckKeys(keys);
    for (auto& key : keys)
        key.value = key.value.normalized();
    rotations_ = std::move(keys);
}

double TransformTrack::end() const {
    double last = TrackAsset::end();
    if (!positions_.empty())
        last = std::max(last, positions_.back().time);
    if (!rotations_.empty())
        last = std::max(last, rotations_.back().time);
    return last;
}

void TransformTrack::Evaluate(double time, double, TrackBindings& bindings) const {
    GameObject* object = bindings.Bound(name());
    if (!object)
        return;
    Transform* t = object->transform();
    if (!positions_.empty())
        t->SetLocalPosition(Sample(positions_, time, Vector3::Lerp));
    if (!rotations_.empty())
        t->SetLocalRotation(Sample(rotations_, time, Quaternion::Slerp));
}

}  // namespace engine
