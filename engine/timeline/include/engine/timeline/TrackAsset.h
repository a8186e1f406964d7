#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Animator;

// A point in time on a track that carries a signal: the level code reads these to find its
// stops. `signal` is the name of the signal asset the marker emits.
struct Marker {
    double time = 0.0;
    std::string signal;
};

// What a track needs from the director while it evaluates.
class TrackBindings {
public:
    virtual ~TrackBindings() = default;
    // The object bound to a binding key, or none.
    virtual GameObject* Bound(const std::string& key) const = 0;
    // The track has handed this animator a pose; the director releases it on stop.
    virtual void Drove(Animator* animator) = 0;
};

// One output track of a timeline. Evaluation sets every bound object to its state at the given
// time from the track's data alone, never from what an earlier evaluation left behind.
class TrackAsset {
public:
    explicit TrackAsset(std::string name) : name_(std::move(name)) {}
    virtual ~TrackAsset() = default;

    const std::string& name() const { return name_; }
    virtual const char* kind() const = 0;
    const std::vector<Marker>& GetMarkers() const { return markers_; }
    void AddMarker(Marker marker);

    // The names the director must bind for this track (most tracks: the track's own name).
    virtual std::vector<std::string> bindingKeys() const { return {name_}; }
    // The component a bound object must carry, or none.
    virtual const char* requiredComponent() const { return nullptr; }
    // Where the track's content ends (its last clip, key, range or marker).
    virtual double end() const;

    // `duration` is the timeline's; ranges that reach it stay on while the timeline holds there.
    virtual void Evaluate(double time, double duration, TrackBindings& bindings) const = 0;

private:
    std::string name_;
    std::vector<Marker> markers_;
};

}  // namespace engine
