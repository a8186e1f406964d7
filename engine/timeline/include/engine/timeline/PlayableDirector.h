#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class Animator;
class PlayableDirector;

enum class DirectorUpdateMode { DSPClock, GameTime, UnscaledGameTime, Manual };
// What evaluation does past the end: Hold stays on the last moment, Loop wraps, None plays on.
enum class DirectorWrapMode { Hold, Loop, None };
enum class PlayState { Paused, Playing };

// A track name (or a camera-shot's camera name) and the object it drives:
//   {"track": "Enemy1", "object": {"ref": "Enemies/Enemy1"}}
struct TrackBinding {
    std::string track;
    Ref<Object> object;

    static void DescribeFields(RecordFields<TrackBinding>& f) {
        f.Field("track", &TrackBinding::track).Field("object", &TrackBinding::object);
    }
};

// The serialized timeline and bindings of a director. Reading either one checks, once the
// whole file is read and its references resolved, that every track is bound to an object of
// the right kind.
struct DirectorTimelineField {
    std::shared_ptr<TimelineAsset> asset;
    PlayableDirector* owner = nullptr;
};
struct DirectorBindingsField {
    std::vector<TrackBinding> entries;
    PlayableDirector* owner = nullptr;
    bool read = false;
};

// Plays a timeline over the scene. Evaluate() sets every bound object to its state at the
// current time from the timeline alone, so any sequence of times set by hand gives the same
// poses at the same times.
class PlayableDirector : public Component, private TrackBindings {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    bool playOnAwake = true;
    double initialTime = 0.0;

    static void DescribeType(TypeBuilder<PlayableDirector>& t);

    const std::shared_ptr<TimelineAsset>& playableAsset() const { return timeline_.asset; }
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> timeline);
    const std::vector<TrackBinding>& bindings() const { return bindings_.entries; }
    void SetGenericBinding(const std::string& track, Object* object);
    GameObject* GetGenericBinding(const std::string& track) const;

    double time() const { return time_; }
    void SetTime(double time) { time_ = time; }
    double duration() const;
    PlayState state() const { return state_; }

    void Play();
    void Pause() { state_ = PlayState::Paused; }
    void Resume() { state_ = PlayState::Playing; }
    // Back to the initial time, paused; animators it drove go back to their own playback.
    void Stop();
    void Evaluate();
    // One frame of the clock the update mode names (nothing in Manual mode).
    void Tick(float deltaTime, float unscaledDeltaTime);

    // Every track bound to an existing object with the component it needs, and every binding
    // naming a track: the first problem found, or none.
    std::optional<std::string> FindBindingProblem() const;
    // Throws ContentError with the problem, naming this director's object.
    void ValidateBindings() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct FieldTraits<DirectorTimelineField>;
    friend struct FieldTraits<DirectorBindingsField>;

    GameObject* Bound(const std::string& key) const override;
    void Drove(Animator* animator) override;
    double EvaluationTime() const;
    void ReleaseAnimators();

    DirectorTimelineField timeline_;
    DirectorBindingsField bindings_;
    double time_ = 0.0;
    PlayState state_ = PlayState::Paused;
    std::vector<Ref<Animator>> driven_;
};

template <>
struct FieldTraits<DirectorTimelineField> {
    static void Read(const Json& json, DirectorTimelineField& value, LoadContext& ctx);
    static Json Write(const DirectorTimelineField& value) {
        return FieldTraits<std::shared_ptr<TimelineAsset>>::Write(value.asset);
    }
    static void Copy(const DirectorTimelineField& from, DirectorTimelineField& to, const CopyContext&) {
        to.asset = from.asset;
    }
};

template <>
struct FieldTraits<DirectorBindingsField> {
    static void Read(const Json& json, DirectorBindingsField& value, LoadContext& ctx);
    static Json Write(const DirectorBindingsField& value) {
        return FieldTraits<std::vector<TrackBinding>>::Write(value.entries);
    }
    static void Copy(const DirectorBindingsField& from, DirectorBindingsField& to, const CopyContext& ctx) {
        FieldTraits<std::vector<TrackBinding>>::Copy(from.entries, to.entries, ctx);
    }
};

}  // namespace engine
