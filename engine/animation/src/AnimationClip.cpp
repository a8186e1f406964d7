/*
 * Turns clip JSON into checked key lists, and a playback time into a pose. FromJson reads each
 * track into keys and hands them to the setters, which apply the same rules to times and rotations
 * whether the keys come from content or from code. Sample brings the time into the clip's range,
 * then finds the two keys around it on each keyed track and blends them. That search is binary, so
 * it depends on the time order the setters enforce.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

template <typename Key>
void CheckTimes(const std::vector<Key>& keys, const std::string& what) {
    for (size_t i = 0; i < keys.size(); ++i) {
        // Finiteness is tested before order because a NaN compares false with everything and would
        // slip through the test below.
        if (!std::isfinite(keys[i].time) || keys[i].time < 0.0f)
            throw std::invalid_argument(what + " key " + std::to_string(i) +
                                        " has a time that is not a finite number >= 0");
        // Equal times pass and make a hard step: with two keys at 1.0, sampling at 1.0 already
        // starts from the second one.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw std::invalid_argument(what + " key " + std::to_string(i) +
                                        " comes before the key ahead of it");
    }
}

// The pair of keys around time and the blend between them; clamps outside the keyed range.
template <typename Key>
std::pair<const Key*, float> Bracket(const std::vector<Key>& keys, float time, const Key*& next) {
    // Finds the first key later than time, so keys must not be empty. With keys at 0, 1 and 3 and
    // time 1.5, before is the key at 1, next the key at 3, and the blend is 0.5 / 2 = 0.25.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (after == keys.begin()) {
        next = &keys.front();
        return {&keys.front(), 0.0f};
    }
    // From the last key on its value is held. A looping clip is therefore not blended across its
    // seam: it holds the last key up to the length, then starts again at the front.
    if (after == keys.end()) {
        next = &keys.back();
        return {&keys.back(), 0.0f};
    }
    const Key* before = &*(after - 1);
    next = &*after;
    float span = next->time - before->time;
    return {before, span > 0.0f ? (time - before->time) / span : 0.0f};
}

float ReadTime(const Json& key, LoadContext& ctx) {
    if (!key.is_object() || !key.contains("time"))
        ctx.Fail("a key needs a \"time\"");
    float time = detail::ReadFloat(key["time"], ctx);
    return time;
}

RotationKey ReadRotationKey(const Json& key, LoadContext& ctx) {
    RotationKey out{ReadTime(key, ctx), {}};
    if (key.contains("rotation")) {
        FieldTraits<Quaternion>::Read(key["rotation"], out.value, ctx);
        // Dot gives the squared length, so the limit stands for a length of 1e-6. Testing here as
        // well as in SetBoneKeys lets the error name the single key.
        if (Quaternion::Dot(out.value, out.value) < 1e-12f)
            ctx.Fail("a rotation of zero length");
        out.value = out.value.normalized();
    } else if (key.contains("euler")) {
        Vector3 euler;
        FieldTraits<Vector3>::Read(key["euler"], euler, ctx);
        out.value = Quaternion::Euler(euler);
    } else {
        ctx.Fail("a bone key needs a \"rotation\" or an \"euler\"");
    }
    return out;
}

PositionKey ReadPositionKey(const Json& key, LoadContext& ctx) {
    PositionKey out{ReadTime(key, ctx), {}};
    if (!key.contains("position"))
        ctx.Fail("a root key needs a \"position\"");
    FieldTraits<Vector3>::Read(key["position"], out.value, ctx);
    return out;
}

template <typename Key, typename ReadKey>
std::vector<Key> ReadKeys(const Json& json, LoadContext& ctx, ReadKey read) {
    if (!json.is_array())
        detail::WrongType(json, "an array of keys", ctx);
    std::vector<Key> keys;
    std::string field = ctx.field;
    for (size_t i = 0; i < json.size(); ++i) {
        // The index is added to the field for errors inside one key, such as "bones.LeftHand[2]",
        // and taken off after the loop so that complaints about the whole list name the list.
        ctx.field = field + "[" + std::to_string(i) + "]";
        keys.push_back(read(json[i], ctx));
    }
    ctx.field = field;
    return keys;
}

// Turns a key-list complaint into a content error at the list's field.
template <typename Apply>
void ApplyKeys(LoadContext& ctx, Apply apply) {
    try {
        apply();
    } catch (const std::invalid_argument& error) {
        ctx.Fail(error.what());
    }
}

}  // namespace

// The length may be set below the last key's time; keys beyond it are then cut off, since
// LocalTime does not go past the length. Setting keys afterwards can raise it again.
void AnimationClip::SetLength(float length) {
    if (!std::isfinite(length) || length < 0.0f)
        throw std::invalid_argument("clip length must be a finite number >= 0");
    length_ = length;
}

// Every check runs before a member changes, so a throw leaves the clip as it was. An empty list
// clears the bone, which Sample then leaves out, but does not shorten the clip.
void AnimationClip::SetBoneKeys(HumanBodyBones bone, std::vector<RotationKey> keys) {
    CheckTimes(keys, std::string(HumanBoneName(bone)));
    for (auto& key : keys) {
        if (Quaternion::Dot(key.value, key.value) < 1e-12f)
            throw std::invalid_argument(std::string(HumanBoneName(bone)) + " has a rotation of zero length");
        key.value = key.value.normalized();
    }
    if (!keys.empty())
        length_ = std::max(length_, keys.back().time);
    boneKeys_[static_cast<size_t>(bone)] = std::move(keys);
}

void AnimationClip::SetRootPositionKeys(std::vector<PositionKey> keys) {
    CheckTimes(keys, "root");
    if (!keys.empty())
        length_ = std::max(length_, keys.back().time);
    rootKeys_ = std::move(keys);
}

float AnimationClip::LocalTime(float time) const {
    if (length_ <= 0.0f || !std::isfinite(time))
        return 0.0f;
    if (loop_) {
        // fmod keeps the sign of the time, so negative times need one length added: with length 2,
        // a time of 5 gives 1, and -0.5 gives -0.5 + 2 = 1.5.
        float wrapped = std::fmod(time, length_);
        return wrapped < 0.0f ? wrapped + length_ : wrapped;
    }
    return std::clamp(time, 0.0f, length_);
}

HumanPose AnimationClip::Sample(float time) const {
    float t = LocalTime(time);
    HumanPose pose;
    for (size_t i = 0; i < boneKeys_.size(); ++i) {
        const auto& keys = boneKeys_[i];
        // The rotation stays unset, which tells the avatar to keep this bone at rest.
        if (keys.empty())
            continue;
        const RotationKey* next = nullptr;
        auto [before, blend] = Bracket(keys, t, next);
        pose.rotations[i] = Quaternion::Slerp(before->value, next->value, blend);
    }
    if (!rootKeys_.empty()) {
        const PositionKey* next = nullptr;
        auto [before, blend] = Bracket(rootKeys_, t, next);
        pose.rootPosition = Vector3::Lerp(before->value, next->value, blend);
    }
    return pose;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!json.is_object())
        ctx.Fail("an animation clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    for (auto& [key, value] : json.items()) {
        ctx.field = key;
        if (key == "length") {
            float length = detail::ReadFloat(value, ctx);
            ApplyKeys(ctx, [&] { clip->SetLength(length); });
        } else if (key == "loop") {
            bool loop = false;
            FieldTraits<bool>::Read(value, loop, ctx);
            clip->SetLooping(loop);
        } else if (key == "root") {
            auto keys = ReadKeys<PositionKey>(value, ctx, ReadPositionKey);
            ApplyKeys(ctx, [&] { clip->SetRootPositionKeys(std::move(keys)); });
        } else if (key == "bones") {
            if (!value.is_object())
                detail::WrongType(value, "an object of bone names", ctx);
            for (auto& [boneName, keysJson] : value.items()) {
                ctx.field = "bones." + boneName;
                auto bone = HumanBoneFromName(boneName);
                if (!bone)
                    ctx.Fail("unknown humanoid bone \"" + boneName + "\"");
                auto keys = ReadKeys<RotationKey>(keysJson, ctx, ReadRotationKey);
                ApplyKeys(ctx, [&] { clip->SetBoneKeys(*bone, std::move(keys)); });
            }
        } else {
            ctx.Fail("unknown field of an animation clip");
        }
    }
    // An explicit length wins over the key span, which the setters may have grown it to.
    if (json.contains("length")) {
        // With "length" 2 and a last key at 3, a setter may have raised the length to 3; this
        // brings it back to 2 whatever order the fields came in.
        ctx.field = "length";
        ApplyKeys(ctx, [&] { clip->SetLength(detail::ReadFloat(json["length"], ctx)); });
    }
    return clip;
}

}  // namespace engine
