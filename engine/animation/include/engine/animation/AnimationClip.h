#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/HumanPose.h"
#include "engine/assets/Asset.h"
#include "engine/core/Serialization.h"

namespace engine {

struct RotationKey {
    float time = 0.0f;
    Quaternion value;
};

struct PositionKey {
    float time = 0.0f;
    Vector3 value;
};

// Humanoid keys over time: per-bone local rotations (slerped between keys) and the hips'
// local position (lerped). Sampling depends on the time alone, so a pose never depends on
// how playback got there.
class AnimationClip : public Asset {
public:
    float length() const { return length_; }
    void SetLength(float length);
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }

    // Keys must have finite, non-decreasing times and non-zero rotations; throws
    // std::invalid_argument otherwise. The length grows to cover the last key.
    void SetBoneKeys(HumanBodyBones bone, std::vector<RotationKey> keys);
    void SetRootPositionKeys(std::vector<PositionKey> keys);
    const std::vector<RotationKey>& boneKeys(HumanBodyBones bone) const {
        return boneKeys_[static_cast<size_t>(bone)];
    }
    const std::vector<PositionKey>& rootPositionKeys() const { return rootKeys_; }

    // Clip time for a playback time: wrapped into [0, length) when looping, clamped otherwise.
    float LocalTime(float time) const;
    HumanPose Sample(float time) const;

    // Reads the ".anim.json" form:
    //   { "length": 2, "loop": true,
    //     "root": [ {"time": 0, "position": [0, 1, 0]} ],
    //     "bones": { "LeftUpperArm": [ {"time": 0, "rotation": [x, y, z, w]} or "euler": [x, y, z] ] } }
    // Errors are ContentError naming the file and the field.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& file);

private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::array<std::vector<RotationKey>, kHumanBoneCount> boneKeys_;
    std::vector<PositionKey> rootKeys_;
};

}  // namespace engine
