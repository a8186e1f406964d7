/*
 * Turns the JSON of one timeline into a TimelineAsset and ties each complaint to the place in the
 * file it concerns. A single pass creates each track in the asset first, fills it from the list
 * its type requires, then adds its markers. Two strings cooperate on the way: where_ is the path
 * of the object being read, and ctx_.field is that path or one extended by a field name. Readers
 * of nested entries put where_ back when done, because later steps build on it. A failure does not
 * return, so a half-filled asset is not handed out.
 */
#include <cmath>
#include <stdexcept>

#include "engine/timeline/ActivationTrack.h"
#include "engine/timeline/AnimationTrack.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TransformTrack.h"

namespace engine {
namespace {

using ClipLoader = std::function<std::shared_ptr<AnimationClip>(const std::string&)>;

// Reads one timeline file; ctx.field always says where in it we are.
class TimelineReader {
public:
    TimelineReader(std::string file, const ClipLoader& loadClip) : loadClip_(loadClip) {
        ctx_.file = std::move(file);
    }

    std::shared_ptr<TimelineAsset> Read(const Json& json) {
        auto timeline = std::make_shared<TimelineAsset>();
        if (!json.is_object())
            ctx_.Fail("a timeline is a JSON object");
        for (auto& [key, value] : json.items()) {
            ctx_.field = key;
            if (key == "duration") {
                double duration = Number(value);
                // Number lets negatives through, down to -kLongest, so the duration needs its own
                // lower bound: -0.5 passes there and is refused here.
                if (duration < 0.0)
                    ctx_.Fail("the duration must be >= 0");
                timeline->SetDuration(duration);
            } else if (key == "tracks") {
                ReadTracks(value, *timeline);
            } else {
                ctx_.Fail("unknown field of a timeline");
            }
        }
        return timeline;
    }

private:
    void ReadTracks(const Json& json, TimelineAsset& timeline) {
        if (!json.is_array())
            detail::WrongType(json, "an array of tracks", ctx_);
        for (size_t i = 0; i < json.size(); ++i) {
            // Until the name has been read, the index alone identifies the track, so a missing
            // name is reported under a path such as tracks[2].
            Enter("tracks[" + std::to_string(i) + "]");
            const Json& track = json[i];
            if (!track.is_object())
                detail::WrongType(track, "a track object", ctx_);
            std::string name = String(track, "name");
            // Must run before AddTrack, which would otherwise put the second track into the
            // timeline next to the first.
            if (timeline.FindTrack(name))
                ctx_.Fail("a second track named \"" + name + "\"");
            Enter("tracks[" + std::to_string(i) + "] \"" + name + "\"");
            std::string type = String(track, "type");
            // The markers wait until the track exists. They are optional and read the same way for
            // every track type.
            TrackAsset& added = AddTrack(track, type, name, timeline);
            if (track.contains("markers"))
                ReadMarkers(track["markers"], added);
        }
    }

    TrackAsset& AddTrack(const Json& track, const std::string& type, const std::string& name,
                         TimelineAsset& timeline) {
        if (type == "Animation")
            return ReadAnimation(track, timeline.AddTrack<AnimationTrack>(name));
        if (type == "Transform")
            return ReadTransform(track, timeline.AddTrack<TransformTrack>(name));
        if (type == "Activation")
            return ReadActivation(track, timeline.AddTrack<ActivationTrack>(name));
        if (type == "CameraShot")
            return ReadShots(track, timeline.AddTrack<CameraShotTrack>(name));
        // A signal track has no list of its own to read; its content is the markers that
        // ReadTracks adds afterwards.
        if (type == "Signal")
            return timeline.AddTrack<SignalTrack>(name);
        ctx_.field = where_ + ".type";
        ctx_.Fail("unknown track type \"" + type +
                  "\" (Animation, Transform, Activation, CameraShot or Signal)");
    }

    TrackAsset& ReadAnimation(const Json& track, AnimationTrack& out) {
        ForEach(track, "clips", [&](const Json& entry) {
            TimelineClip clip;
            std::string path = String(entry, "clip");
            // An empty loader gives null just like an unknown path, so without a loader every clip
            // is reported as not found.
            clip.clip = loadClip_ ? loadClip_(path) : nullptr;
            if (!clip.clip)
                Fail("clip", "animation clip \"" + path + "\" not found");
            clip.start = OptionalNumber(entry, "start", 0.0);
            clip.duration = OptionalNumber(entry, "duration", 0.0);
            clip.clipIn = OptionalNumber(entry, "clipIn", 0.0);
            clip.speed = OptionalNumber(entry, "speed", 1.0);
            Apply([&] { out.AddClip(std::move(clip)); });
        });
        return out;
    }

    // Collects the keys of the whole track before handing them over. One entry may feed both
    // lists, so position and rotation can have different key times.
    TrackAsset& ReadTransform(const Json& track, TransformTrack& out) {
        std::vector<TransformTrack::PositionKey> positions;
        std::vector<TransformTrack::RotationKey> rotations;
        ForEach(track, "keys", [&](const Json& entry) {
            double time = RequiredNumber(entry, "time");
            if (entry.contains("position")) {
                Vector3 position;
                Field("position", [&] { FieldTraits<Vector3>::Read(entry["position"], position, ctx_); });
                positions.push_back({time, position});
            }
            // An explicit rotation takes precedence: when an entry has both, euler is not read.
            if (entry.contains("rotation")) {
                Quaternion rotation;
                Field("rotation", [&] { FieldTraits<Quaternion>::Read(entry["rotation"], rotation, ctx_); });
                // The dot product is the squared length, so the limit corresponds to a length of
                // 1e-6. A quaternion of (0, 0, 0, 1e-7) gives 1e-14 and is refused, as it has no
                // usable direction to normalise.
                if (Quaternion::Dot(rotation, rotation) < 1e-12f)
                    Fail("rotation", "a rotation of zero length");
                rotations.push_back({time, rotation});
            } else if (entry.contains("euler")) {
                Vector3 euler;
                Field("euler", [&] { FieldTraits<Vector3>::Read(entry["euler"], euler, ctx_); });
                rotations.push_back({time, Quaternion::Euler(euler)});
            }
        });
        // ForEach restores where_ but leaves ctx_.field at the last entry. The setters judge the
        // lists as a whole, so the path is moved to the list itself.
        ctx_.field = where_ + ".keys";
        Apply([&] {
            out.SetPositionKeys(std::move(positions));
            out.SetRotationKeys(std::move(rotations));
        });
        return out;
    }

    TrackAsset& ReadActivation(const Json& track, ActivationTrack& out) {
        ForEach(track, "ranges", [&](const Json& entry) { Apply([&] { out.AddRange(Range(entry)); }); });
        return out;
    }

    TrackAsset& ReadShots(const Json& track, CameraShotTrack& out) {
        ForEach(track, "shots", [&](const Json& entry) {
            // Braced initialisation evaluates left to right, so a missing camera is reported
            // before a missing start or end.
            CameraShotTrack::Shot shot{String(entry, "camera"), Range(entry)};
            Apply([&] { out.AddShot(std::move(shot)); });
        });
        return out;
    }

    void ReadMarkers(const Json& markers, TrackAsset& track) {
        // Kept as a copy because the loop overwrites where_ with each marker's path, and those
        // paths are built from the track's.
        std::string where = where_;
        if (!markers.is_array()) {
            ctx_.field = where + ".markers";
            detail::WrongType(markers, "an array of markers", ctx_);
        }
        for (size_t i = 0; i < markers.size(); ++i) {
            where_ = where + ".markers[" + std::to_string(i) + "]";
            ctx_.field = where_;
            const Json& entry = markers[i];
            if (!entry.is_object())
                detail::WrongType(entry, "a marker object", ctx_);
            Marker marker{RequiredNumber(entry, "time"), String(entry, "signal")};
            Apply([&] { track.AddMarker(std::move(marker)); });
        }
        where_ = where;
    }

    TimeRange Range(const Json& entry) {
        return {RequiredNumber(entry, "start"), RequiredNumber(entry, "end")};
    }

    // Runs each on every object of a required array, with where_ set to that entry. With where_ at
    // tracks[0] "Door" and key clips, the second entry becomes tracks[0] "Door".clips[1]. A
    // missing key fails, while an empty array is accepted and calls nothing.
    template <typename Each>
    void ForEach(const Json& track, const char* key, Each each) {
        std::string where = where_;
        ctx_.field = where + "." + key;
        if (!track.contains(key))
            ctx_.Fail("this track needs \"" + std::string(key) + "\"");
        const Json& list = track[key];
        if (!list.is_array())
            detail::WrongType(list, "an array", ctx_);
        for (size_t i = 0; i < list.size(); ++i) {
            where_ = where + "." + key + "[" + std::to_string(i) + "]";
            ctx_.field = where_;
            if (!list[i].is_object())
                detail::WrongType(list[i], "an object", ctx_);
            each(list[i]);
        }
        where_ = where;
    }

    void Enter(std::string where) {
        where_ = std::move(where);
        ctx_.field = where_;
    }
    // Points ctx_.field at one field while read runs, then back at the enclosing object, so a
    // later refusal of the whole entry is not blamed on its last field. If read throws, the reset
    // is skipped and the path still names the culprit.
    template <typename Read>
    void Field(const std::string& key, Read read) {
        ctx_.field = where_ + "." + key;
        read();
        ctx_.field = where_;
    }
    // Callers rely on control not coming back, as ReadAnimation does before it uses the clip.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) {
        ctx_.field = where_ + "." + key;
        ctx_.Fail(what);
    }
    // Gives a std::invalid_argument from the track classes, which know nothing of the file, the
    // current ctx_.field as its place. Set the path before calling; other exception types pass
    // through unchanged.
    template <typename Call>
    void Apply(Call call) {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            ctx_.Fail(error.what());
        }
    }

    std::string String(const Json& object, const std::string& key) {
        // Checked before the lookup, so object[key] is evaluated only for a key that is present.
        if (!object.contains(key))
            Fail(key, "missing");
        std::string value;
        Field(key, [&] { FieldTraits<std::string>::Read(object[key], value, ctx_); });
        return value;
    }
    // Every number of a timeline is a time or a speed. Beyond an hour (or a thousandfold speed) a
    // level would never end, and a float clock could no longer step through it.
    double Number(const Json& json) {
        if (!json.is_number())
            detail::WrongType(json, "a number", ctx_);
        detail::CheckWithin(json, -kLongest, kLongest, ctx_);
        return json.get<double>();
    }
    static constexpr double kLongest = 3600.0;
    double RequiredNumber(const Json& object, const std::string& key) {
        if (!object.contains(key))
            Fail(key, "missing");
        double value = 0.0;
        Field(key, [&] { value = Number(object[key]); });
        return value;
    }
    // The fallback covers only an absent key. One that is present goes through the full check, so
    // a null or a string fails instead of quietly becoming the default.
    double OptionalNumber(const Json& object, const std::string& key, double fallback) {
        return object.contains(key) ? RequiredNumber(object, key) : fallback;
    }

    LoadContext ctx_;
    std::string where_;
    // Held by reference, so the loader must outlive the reader. FromJson satisfies this, since its
    // reader is a temporary that ends with the call.
    const ClipLoader& loadClip_;
};

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const Json& json, const std::string& file,
                                                       const ClipLoader& loadClip) {
    return TimelineReader(file, loadClip).Read(json);
}

}  // namespace engine
