/*
 * Holds the humanoid skeleton as one flat table of bones, built on first use and shared by every
 * lookup after that. A bone names its parent by table index, so a parent has to be in the table
 * before its children and the order of entries fixes every index. The trunk comes first at 0 to 4,
 * then the left limbs at 5 to 12 and the right ones at 13 to 20.
 */
#include "contentgen/Skeleton.h"

#include <stdexcept>

namespace contentgen {
namespace {

using engine::Vector3;

// These are positions in the trunk list of BuildBones. Reordering that list means changing them
// and the literal parents 1 and 3 with it.
constexpr int kHips = 0;
constexpr int kChest = 2;

// One side's arm and leg; sign -1 is the character's left (-X), +1 its right.
void AddLimbs(std::vector<Bone>& bones, const std::string& side, float sign) {
    // Returns the new bone's index so that the next bone down the limb can name it as its parent.
    auto add = [&](const std::string& name, int parent, Vector3 position) {
        bones.push_back({side + name, parent, position});
        return static_cast<int>(bones.size()) - 1;
    };
    int shoulder = add("Shoulder", kChest, {sign * 0.05f, 1.43f, 0.0f});
    int upperArm = add("UpperArm", shoulder, {sign * 0.18f, 1.42f, 0.0f});
    int lowerArm = add("LowerArm", upperArm, {sign * 0.46f, 1.42f, 0.0f});
    add("Hand", lowerArm, {sign * 0.72f, 1.42f, 0.0f});
    int upperLeg = add("UpperLeg", kHips, {sign * 0.10f, 0.92f, 0.0f});
    int lowerLeg = add("LowerLeg", upperLeg, {sign * 0.10f, 0.50f, 0.0f});
    int foot = add("Foot", lowerLeg, {sign * 0.10f, 0.08f, 0.0f});
    add("Toes", foot, {sign * 0.10f, 0.02f, 0.13f});
}

std::vector<Bone> BuildBones() {
    std::vector<Bone> bones = {
        {"Hips", -1, {0.0f, 0.95f, 0.0f}}, {"Spine", kHips, {0.0f, 1.05f, 0.0f}},
        {"Chest", 1, {0.0f, 1.22f, 0.0f}}, {"Neck", kChest, {0.0f, 1.46f, 0.0f}},
        {"Head", 3, {0.0f, 1.57f, 0.0f}},
    };
    AddLimbs(bones, "Left", -1.0f);
    AddLimbs(bones, "Right", 1.0f);
    return bones;
}

}  // namespace

const std::vector<Bone>& HumanoidBones() {
    static const std::vector<Bone> bones = BuildBones();
    return bones;
}

int BoneIndex(const std::string& name) {
    const auto& bones = HumanoidBones();
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    throw std::invalid_argument("no humanoid bone named \"" + name + "\"");
}

// Climbs to the root and joins names on the way back: index 3 gives "Hips/Spine/Chest/Neck". A
// negative index becomes a huge size_t, so at() throws.
std::string BonePath(int bone) {
    const Bone& entry = HumanoidBones().at(static_cast<size_t>(bone));
    return entry.parent < 0 ? entry.name : BonePath(entry.parent) + "/" + entry.name;
}

// Rest positions share one space, so subtracting the parent's gives the offset: LeftLowerArm at x
// -0.46 under -0.18 gives -0.28.
Vector3 LocalRestPosition(int bone) {
    const Bone& entry = HumanoidBones().at(static_cast<size_t>(bone));
    return entry.parent < 0
               ? entry.restPosition
               : entry.restPosition - HumanoidBones()[static_cast<size_t>(entry.parent)].restPosition;
}

}  // namespace contentgen
