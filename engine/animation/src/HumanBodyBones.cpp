/*
 * Converts humanoid bones to names and back through one table indexed by the enum's number, and
 * reads a bone field from JSON given as either form. Both lookups use that table, so a name's
 * place in it decides which bone it means.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace engine {
namespace {

// The order must match the enum's numbers, since both lookups cast between index and bone: "Head"
// at index 5 is bone 5.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",        "UpperChest",   "Neck",          "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm", "LeftHand",     "RightShoulder", "RightUpperArm",
    "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",      "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes"};

}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    int index = static_cast<int>(bone);
    // HumanBoneFromName does not accept "LastBone", so an out-of-range bone cannot be read back.
    return index >= 0 && index < kHumanBoneCount ? kNames[static_cast<size_t>(index)] : "LastBone";
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

void FieldTraits<HumanBodyBones>::Read(const Json& json, HumanBodyBones& value, LoadContext& ctx) {
    if (json.is_number_integer()) {
        long long index = json.get<long long>();
        // Checked as a long long, so a huge number cannot wrap into a valid bone in the cast
        // below.
        if (index < 0 || index >= kHumanBoneCount)
            ctx.Fail("no humanoid bone has the number " + std::to_string(index));
        value = static_cast<HumanBodyBones>(index);
        return;
    }
    if (!json.is_string())
        detail::WrongType(json, "a humanoid bone name", ctx);
    auto bone = HumanBoneFromName(json.get<std::string>());
    if (!bone)
        ctx.Fail("unknown humanoid bone \"" + json.get<std::string>() + "\"");
    value = *bone;
}

}  // namespace engine
