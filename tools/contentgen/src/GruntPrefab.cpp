// The enemy: the same humanoid in dark red, with a ragdoll kept kinematic while it is alive: a capsule
// collider and a rigid body on each main bone, tied to the body of its parent by a character joint.
#include <map>
#include <string>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

// A ragdoll part: its capsule in the bone's space, its mass, and the joint to the part it hangs on.
struct RagdollPart {
    engine::Vector3 center;
    float radius;
    float height;
    int direction;  // 0 x, 1 y, 2 z
    float mass;
    std::string connectedTo;  // "" for the hips, which hang on nothing
    engine::Vector3 axis;
    float lowTwist, highTwist, swing1, swing2;
};

std::map<std::string, RagdollPart> RagdollParts() {
    std::map<std::string, RagdollPart> parts = {
        {"Hips", {{0, 0, 0}, 0.12f, 0.34f, 0, 10.0f, "", {1, 0, 0}, 0, 0, 0, 0}},
        {"Chest", {{0, 0.04f, 0}, 0.15f, 0.46f, 1, 10.0f, "Hips", {1, 0, 0}, -20, 20, 10, 10}},
        {"Head", {{0, 0.07f, 0.01f}, 0.1f, 0.24f, 1, 4.0f, "Chest", {1, 0, 0}, -40, 25, 25, 25}},
    };
    for (auto [side, sign] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        std::string s = side;
        parts[s + "UpperArm"] = {{sign * 0.14f, 0, 0}, 0.06f, 0.34f, 0,  2.0f, "Chest",
                                 {sign, 0, 0},         -70,   10,    50, 30};
        parts[s + "LowerArm"] = {{sign * 0.18f, 0, 0}, 0.05f, 0.4f, 0, 1.5f, s + "UpperArm",
                                 {0, -sign, 0},        -10,   130,  5, 5};
        parts[s + "UpperLeg"] = {{0, -0.21f, 0}, 0.08f, 0.42f, 1, 6.0f, "Hips", {1, 0, 0}, -20, 70, 30, 15};
        parts[s + "LowerLeg"] = {{0, -0.21f, 0}, 0.06f, 0.44f, 1, 3.5f, s + "UpperLeg",
                                 {1, 0, 0},      0,     120,   5, 5};
    }
    return parts;
}

Json Limit(float degrees) {
    return {{"limit", Round(degrees)}};
}

Json RagdollComponents(const RagdollPart& part) {
    Json collider = {{"center", Vec(part.center.x, part.center.y, part.center.z)},
                     {"radius", Round(part.radius)},
                     {"height", Round(part.height)},
                     {"direction", part.direction}};
    Json body = {{"mass", Round(part.mass)}, {"isKinematic", true}};
    Json components = Json::array({Component("CapsuleCollider", collider), Component("Rigidbody", body)});
    if (part.connectedTo.empty())
        return components;
    Json joint = {{"connectedBody", Ref(BonePath(BoneIndex(part.connectedTo)), "Rigidbody")},
                  {"anchor", Vec(0, 0, 0)},
                  {"axis", Vec(part.axis.x, part.axis.y, part.axis.z)},
                  {"swingAxis", Vec(0, 0, 1)},
                  {"lowTwistLimit", Limit(part.lowTwist)},
                  {"highTwistLimit", Limit(part.highTwist)},
                  {"swing1Limit", Limit(part.swing1)},
                  {"swing2Limit", Limit(part.swing2)},
                  {"enableProjection", true}};
    components.push_back(Component("CharacterJoint", joint));
    return components;
}

}  // namespace

Json GruntPrefabJson() {
    std::map<std::string, RagdollPart> parts = RagdollParts();
    auto boneComponents = [&parts](int bone) {
        auto part = parts.find(HumanoidBones()[static_cast<size_t>(bone)].name);
        return part == parts.end() ? Json::array() : RagdollComponents(part->second);
    };
    // A slower breath than the fighter's, so that the two grunts do not look like copies of it.
    return CharacterPrefab({"Grunt", "Materials/Grunt", 0.85f, boneComponents});
}

}  // namespace contentgen
