#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Serialization.h"

namespace engine {

// The bones a humanoid skeleton maps. Content names them ("LeftHand"); the numbers are ours.
enum class HumanBodyBones : int {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LastBone  // end-of-list marker, not a bone
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);

// Content writes bones by name; a number is accepted as well.
template <>
struct FieldTraits<HumanBodyBones> {
    static void Read(const Json& json, HumanBodyBones& value, LoadContext& ctx);
    static Json Write(const HumanBodyBones& value) { return std::string(HumanBoneName(value)); }
    static void Copy(const HumanBodyBones& from, HumanBodyBones& to, const CopyContext&) { to = from; }
};

}  // namespace engine
