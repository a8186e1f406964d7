/*
 * Plays a timeline by mapping a director's clock to a time and evaluating the output tracks at it.
 * Tick advances time_ and calls Evaluate, which passes the director itself to the tracks as their
 * TrackBindings. Tracks find their objects through Bound and report posed animators through Drove,
 * and ReleaseAnimators later lets those go. The field readers queue binding checks on the load
 * context, since references are not yet resolved while fields are being read.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "DirectorRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/FrameProfiler.h"

namespace engine {
namespace {

// A binding may name a game object or one of its components; both lead to the game object. Null
// gives null, as dynamic_cast passes it through.
GameObject* AsGameObject(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        return gameObject;
    if (auto* component = dynamic_cast<Component*>(object))
        return component->gameObject();
    return nullptr;
}

const TrackBinding* FindBinding(const std::vector<TrackBinding>& bindings, const std::string& key) {
    for (const TrackBinding& binding : bindings)
        if (binding.track == key)
            return &binding;
    return nullptr;
}

bool HasComponent(const GameObject& object, const std::string& type) {
    if (type == "Animator")
        return object.GetComponent<Animator>() != nullptr;
    return true;
}

// A check that runs once the file's references are resolved.
void DeferCheck(LoadContext& ctx, PlayableDirector* owner, bool onlyWithoutBindings,
                const DirectorBindingsField* bindings) {
    if (!owner)
        return;
    // The check runs after Read has returned, so it keeps its own copy of the location for the
    // error message instead of a reference to ctx.
    LoadContext where{ctx.file, ctx.objectPath, ctx.field, {}, {}, {}};
    ctx.deferred.push_back([owner, onlyWithoutBindings, bindings, where] {
        // The bindings field queues its own check, which reports under that field. Testing the
        // flag here, not when queueing, makes the order of the two fields in the file irrelevant.
        if (onlyWithoutBindings && bindings->read)
            return;
        if (auto problem = owner->FindBindingProblem())
            where.Fail(*problem);
    });
}

}  // namespace

void FieldTraits<DirectorTimelineField>::Read(const Json& json, DirectorTimelineField& value,
                                              LoadContext& ctx) {
    FieldTraits<std::shared_ptr<TimelineAsset>>::Read(json, value.asset, ctx);
    // With a bindings field the check runs after that field's references resolve.
    if (value.owner)
        DeferCheck(ctx, value.owner, true, &value.owner->bindings_);
}

void FieldTraits<DirectorBindingsField>::Read(const Json& json, DirectorBindingsField& value,
                                              LoadContext& ctx) {
    FieldTraits<std::vector<TrackBinding>>::Read(json, value.entries, ctx);
    value.read = true;
    DeferCheck(ctx, value.owner, false, &value);
}

// The field readers reach their director through these pointers. FieldTraits::Copy leaves owner
// alone, so a copied director's fields still point to itself.
PlayableDirector::PlayableDirector() {
    timeline_.owner = this;
    bindings_.owner = this;
}

PlayableDirector::~PlayableDirector() {
    detail::LiveDirectors().Remove(this);
}

void PlayableDirector::DescribeType(TypeBuilder<PlayableDirector>& t) {
    t.Field("playableAsset", &PlayableDirector::timeline_)
        .Field("bindings", &PlayableDirector::bindings_)
        .Field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("initialTime", &PlayableDirector::initialTime)
        .Within(-kMaxContentSeconds, kMaxContentSeconds);
}

// The old timeline's animators are released before the swap. time_ is kept, and nothing is posed
// from the new timeline until the next Evaluate.
void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> timeline) {
    ReleaseAnimators();
    timeline_.asset = std::move(timeline);
}

void PlayableDirector::SetGenericBinding(const std::string& track, Object* object) {
    for (TrackBinding& binding : bindings_.entries)
        if (binding.track == track) {
            binding.object = object;
            return;
        }
    bindings_.entries.push_back({track, object});
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& track) const {
    return Bound(track);
}

GameObject* PlayableDirector::Bound(const std::string& key) const {
    const TrackBinding* binding = FindBinding(bindings_.entries, key);
    return binding ? AsGameObject(binding->object.get()) : nullptr;
}

// Tracks may report the same animator on every evaluation, so it is listed once to keep driven_
// from growing each frame.
void PlayableDirector::Drove(Animator* animator) {
    for (const Ref<Animator>& known : driven_)
        if (known.get() == animator)
            return;
    driven_.emplace_back(animator);
}

double PlayableDirector::duration() const {
    return timeline_.asset ? timeline_.asset->duration() : 0.0;
}

// Maps time_ without changing it, so times set by hand may lie outside the timeline. With a length
// of 10, Loop turns 23 into 3 and -3 into 7, while Hold gives 10 and 0.
double PlayableDirector::EvaluationTime() const {
    double length = duration();
    if (!std::isfinite(time_))
        return 0.0;
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            return std::clamp(time_, 0.0, length);
        case DirectorWrapMode::Loop: {
            if (length <= 0.0)
                return 0.0;
            double wrapped = std::fmod(time_, length);
            return wrapped < 0.0 ? wrapped + length : wrapped;
        }
        case DirectorWrapMode::None:
            break;
    }
    return time_;
}

void PlayableDirector::Evaluate() {
    if (!timeline_.asset)
        return;
    // Levels step their timelines by hand from their own update.
    FrameProfiler::Scope profiled(FramePhase::Timeline);
    double at = EvaluationTime();
    double length = duration();
    for (const TrackAsset* track : timeline_.asset->GetOutputTracks())
        track->Evaluate(at, length, *this);
}

// Evaluates at once, so objects take their state before the first Tick. It does not rewind:
// playback goes on from time_.
void PlayableDirector::Play() {
    state_ = PlayState::Playing;
    Evaluate();
}

void PlayableDirector::Stop() {
    state_ = PlayState::Paused;
    time_ = initialTime;
    ReleaseAnimators();
}

void PlayableDirector::Tick(float deltaTime, float unscaledDeltaTime) {
    if (state_ != PlayState::Playing)
        return;
    if (timeUpdateMode == DirectorUpdateMode::Manual)
        return;
    time_ += timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDeltaTime : deltaTime;
    double length = duration();
    // Hold pins time_ itself but stays Playing, so the last moment is evaluated again on each
    // tick.
    if (extrapolationMode == DirectorWrapMode::Hold && time_ > length)
        time_ = length;
    // The end itself wraps: with a length of 10, 10 becomes 0 and 10.5 becomes 0.5. The length
    // test keeps fmod from dividing by zero.
    if (extrapolationMode == DirectorWrapMode::Loop && length > 0.0 && time_ >= length)
        time_ = std::fmod(time_, length);
    Evaluate();
    // Stop comes after Evaluate because it resets time_ to initialTime; the tracks must first see
    // the time at or past the end.
    if (extrapolationMode == DirectorWrapMode::None && time_ >= length)
        Stop();
}

void PlayableDirector::ReleaseAnimators() {
    for (const Ref<Animator>& animator : driven_)
        if (animator)
            animator->ReleaseDrivenPose();
    driven_.clear();
}

// Checks both directions: first that each key the tracks ask for has a fitting binding, collecting
// the keys in used, then that each binding's key is among them. Without a timeline, bindings are
// not checked.
std::optional<std::string> PlayableDirector::FindBindingProblem() const {
    if (!timeline_.asset)
        return std::nullopt;
    const std::string timelineName = "timeline \"" + timeline_.asset->GetName() + "\"";
    std::vector<std::string> used;
    for (const TrackAsset* track : timeline_.asset->GetOutputTracks())
        for (const std::string& key : track->bindingKeys()) {
            used.push_back(key);
            std::string what = std::string(track->kind()) + " track \"" + track->name() + "\"" +
                               (key == track->name() ? "" : " camera \"" + key + "\"") + " of " +
                               timelineName;
            const TrackBinding* binding = FindBinding(bindings_.entries, key);
            if (!binding)
                return what + " has no binding \"" + key + "\"";
            GameObject* object = AsGameObject(binding->object.get());
            if (!object)
                return "the binding of " + what + " names no object";
            const char* needs = track->requiredComponent();
            if (needs && !HasComponent(*object, needs))
                return "the binding of " + what + " names \"" + object->GetName() + "\", which has no " +
                       needs;
        }
    for (size_t i = 0; i < bindings_.entries.size(); ++i) {
        const std::string& key = bindings_.entries[i].track;
        if (std::find(used.begin(), used.end(), key) == used.end())
            return "binding \"" + key + "\" names no track of " + timelineName;
        // FindBinding returns the first match, so a second entry for a key would never take
        // effect.
        for (size_t j = 0; j < i; ++j)
            if (bindings_.entries[j].track == key)
                return "binding \"" + key + "\" is given twice";
    }
    return std::nullopt;
}

void PlayableDirector::ValidateBindings() const {
    if (auto problem = FindBindingProblem())
        throw ContentError("object \"" + GetName() + "\": PlayableDirector.bindings: " + *problem);
}

void PlayableDirector::Awake() {
    // Must precede Play, which evaluates at time_.
    time_ = initialTime;
    if (playOnAwake)
        Play();
}

void PlayableDirector::OnEnable() {
    detail::LiveDirectors().Add(this);
}

// state_ and time_ are kept, so a playing director continues from the same time when ticked again.
void PlayableDirector::OnDisable() {
    detail::LiveDirectors().Remove(this);
    ReleaseAnimators();
}

}  // namespace engine
