// The enemies: the same humanoid in dark red with dark gear, an Enemy behaviour and a ragdoll kept
// kinematic while it is alive: a collider and a rigid body on each main bone, tied to the body of
// its parent by a character joint. The grunt only guards; the striker's right fist and foot carry
// attack volumes and its punch leaves a trail; the shield bearer blocks with its left forearm.
#include <map>
#include <string>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/EnemyPoses.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

// A ragdoll part: its capsule in the bone's space, its mass, and the joint to the part it hangs on.
struct RagdollPart {
    // The offset is in the bone's own space, so the capsule turns with the bone.
    engine::Vector3 center;
    float radius;
    float height;
    int direction;  // 0 x, 1 y, 2 z
    float mass;
    std::string connectedTo;  // "" for the hips, which hang on nothing
    engine::Vector3 axis;
    float lowTwist, highTwist, swing1, swing2;
};

// The keys are bone names, by which EnemyPrefab finds the part for each bone it is asked about.
// Each connectedTo must also be a key here, because the joint needs the Rigidbody that its parent
// part brings.
std::map<std::string, RagdollPart> RagdollParts() {
    std::map<std::string, RagdollPart> parts = {
        {"Hips", {{0, 0, 0}, 0.12f, 0.34f, 0, 10.0f, "", {1, 0, 0}, 0, 0, 0, 0}},
        {"Chest", {{0, 0.04f, 0}, 0.15f, 0.46f, 1, 10.0f, "Hips", {1, 0, 0}, -20, 20, 10, 10}},
        {"Head", {{0, 0.07f, 0.01f}, 0.1f, 0.24f, 1, 4.0f, "Chest", {1, 0, 0}, -40, 25, 25, 25}},
    };
    // The arms reach along x, so their offsets take the sign of the side; the leg and foot offsets
    // lie in the y-z plane and are the same for both.
    for (auto [side, sign] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        std::string s = side;
        parts[s + "UpperArm"] = {{sign * 0.14f, 0, 0}, 0.06f, 0.34f, 0,  2.0f, "Chest",
                                 {sign, 0, 0},         -70,   10,    50, 30};
        // The opposite axes, +y on the left and -y on the right, are mirror images, which lets one
        // range of -10 to 130 degrees serve both elbows.
        parts[s + "LowerArm"] = {{sign * 0.18f, 0, 0}, 0.05f, 0.4f, 0, 1.5f, s + "UpperArm",
                                 {0, -sign, 0},        -10,   130,  5, 5};
        parts[s + "UpperLeg"] = {{0, -0.21f, 0}, 0.08f, 0.42f, 1, 6.0f, "Hips", {1, 0, 0}, -20, 70, 30, 15};
        parts[s + "LowerLeg"] = {{0, -0.21f, 0}, 0.06f, 0.44f, 1, 3.5f, s + "UpperLeg",
                                 {1, 0, 0},      0,     120,   5, 5};
        parts[s + "Hand"] = {{sign * 0.06f, 0, 0}, 0.045f, 0.15f, 0,  0.5f, s + "LowerArm",
                             {sign, 0, 0},         -30,    30,    20, 20};
        // The foot's capsule lies along z and is shifted forward, since the foot extends ahead of
        // the ankle, unlike the leg capsules along y.
        parts[s + "Foot"] = {{0, -0.02f, 0.05f}, 0.05f, 0.22f, 2,  1.0f, s + "LowerLeg",
                             {1, 0, 0},          -25,   30,    10, 10};
    }
    return parts;
}

// The unnamed namespace keeps this helper private to its source file, so another file can have its
// own Limit without a clash at link time.
Json Limit(float degrees) {
    return {{"limit", Round(degrees)}};
}

// Collider and body come first, then the joint for every part but the hips. The paths are written
// from the enemy's root, where they stay valid because this character is itself the prefab's root
// and is not moved below another object.
Json RagdollComponents(const RagdollPart& part) {
    Json collider = {{"center", Vec(part.center.x, part.center.y, part.center.z)},
                     {"radius", Round(part.radius)},
                     {"height", Round(part.height)},
                     {"direction", part.direction}};
    // While kinematic, the bodies follow the animated bones and ignore gravity and joint forces;
    // the masses come into play once the flag is cleared.
    Json body = {{"mass", Round(part.mass)}, {"isKinematic", true}};
    Json components = Json::array({Component("CapsuleCollider", collider), Component("Rigidbody", body)});
    if (part.connectedTo.empty())
        return components;
    // Projection snaps the parts back together when the solver lets them drift too far apart, as
    // can happen under a hard hit.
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

// The enemy kinds, by what sets them apart.
enum class EnemyKind { Grunt, Striker, ShieldBearer };

// Weak points as the Enemy behaviour numbers them.
constexpr int kWeakPointHead = 1;
constexpr int kWeakPointBody = 2;

// The sphere becomes a child of a bone through boneChildren, so its position is in that bone's
// space and it travels with the limb. As a trigger it reports overlaps without pushing anything.
Json SphereVolume(const std::string& name, engine::Vector3 position, float radius) {
    Json volume;
    volume["name"] = name;
    volume["tag"] = "EnemyAttack";
    volume["position"] = Vec(position.x, position.y, position.z);
    volume["components"] =
        Json::array({Component("SphereCollider", {{"isTrigger", true}, {"radius", Round(radius)}})});
    return volume;
}

// A flat plate along the forearm, facing forward once the forearm is raised. Its hit volume is a
// little wider and taller than the plate and reaches from just in front of it back over the
// forearm to the bearer's chest: the drag moves a fist in the upright plane through both fighters,
// which lies behind the plate where the camera looks across it, so a fist pushed onto the plate on
// the screen meets the plate's volume before the arm or the chest behind it.
Json Shield() {
    constexpr float kThickness = 0.04f;
    constexpr float kReachFront = 0.03f, kReachBack = 0.12f;  // metres in front of / behind the plate
    const engine::Vector3 volumeSize{1.1f, 1.15f, (kReachFront + kReachBack) / kThickness};
    const engine::Vector3 volumeCentre{0, 0, (kReachBack - kReachFront) / 2 / kThickness};
    Json shield;
    shield["name"] = "Shield";
    shield["tag"] = "EnemyShield";
    shield["position"] = Vec(-0.12f, 0, -0.07f);
    shield["scale"] = Vec(0.56f, 0.46f, kThickness);
    shield["components"] = Json::array(
        {Component("MeshFilter", {{"mesh", "Meshes/Cube"}}),
         Component("MeshRenderer", {{"material", "Materials/Shield"}}),
         Component("BoxCollider", {{"center", Vec(volumeCentre.x, volumeCentre.y, volumeCentre.z)},
                                   {"size", Vec(volumeSize.x, volumeSize.y, volumeSize.z)}}),
         Component("EnemyShield", Json::object())});
    return shield;
}

Json Gear() {
    Json bones = Json::array();
    // A skinned mesh names its bones by index into this list, so it holds the whole skeleton in
    // the order of HumanoidBones; leaving one out would shift every later index.
    for (size_t bone = 0; bone < HumanoidBones().size(); ++bone)
        bones.push_back(Ref(BonePath(static_cast<int>(bone))));
    Json gear;
    gear["name"] = "Gear";
    gear["components"] =
        Json::array({Component("SkinnedMeshRenderer", {{"mesh", "Meshes/EnemyGear"},
                                                       {"bones", bones},
                                                       {"rootBone", Ref("Hips")},
                                                       {"material", "Materials/xbot@black"}})});
    return gear;
}

// The punch's path from the pull-back to the full reach, in the character's space.
Json AttackTrail() {
    // The step passed here and the division by 60 below belong together: sample i is taken to lie
    // at i / 60 seconds, so changing one without the other would cut the wrong stretch of the
    // path.
    std::vector<engine::Vector3> path = EnemyMoves::PunchFistPath(1.0f / 60.0f);
    Json points = Json::array();
    for (size_t i = 0; i < path.size(); ++i) {
        float time = static_cast<float>(i) / 60.0f;
        // The first sample kept is number 6, at 6 / 60 = 0.1 seconds. The small tolerance admits
        // the sample at the end of the punch when rounding puts it slightly late, and is far too
        // small to let in the next one.
        if (time >= 0.1f && time <= EnemyMoves::kPunchOut + 1e-4f)
            points.push_back(Vec(path[i].x, path[i].y, path[i].z));
    }
    // With world space off, the points are read relative to the trail's object, so the line moves
    // and turns with the enemy. It widens from 0.08 at the pull-back to 0.24 at full reach.
    Json line = {{"material", "Materials/EnemyAttackTrail"},
                 {"castShadows", false},
                 {"receiveShadows", false},
                 {"positions", points},
                 {"useWorldSpace", false},
                 {"startWidth", 0.08},
                 {"endWidth", 0.24},
                 {"textureMode", 1}};
    Json trail;
    trail["name"] = "AttackTrail";
    trail["components"] =
        Json::array({Component("LineRenderer", line),
                     Component("EnemyAttackTrail", {{"_recoard", false}, {"_recoardStep", 0.1}})});
    return trail;
}

// The kinds share skeleton, ragdoll, look and gear; kind adds the attack volumes, shield or trail,
// while the weak point is passed separately. The look must be filled in completely before
// CharacterPrefab is called, and what follows is appended to the finished character.
Json EnemyPrefab(const std::string& name, EnemyKind kind, int weakPoint) {
    std::map<std::string, RagdollPart> parts = RagdollParts();
    CharacterLook look{name, "Materials/Grunt", 0.85f, {}};
    // This holds the table by reference, so the look must not be used after this function returns.
    look.boneComponents = [&parts](int bone) {
        auto part = parts.find(HumanoidBones()[static_cast<size_t>(bone)].name);
        return part == parts.end() ? Json::array() : RagdollComponents(part->second);
    };
    look.clip = "Animations/EnemyGuard";
    // Called with a bone index, it returns the extra objects to hang on that bone. Most bones
    // match none of the cases and yield an empty array.
    look.boneChildren = [kind](int bone) {
        const std::string& boneName = HumanoidBones()[static_cast<size_t>(bone)].name;
        Json extra = Json::array();
        if (kind == EnemyKind::Striker && boneName == "RightHand")
            extra.push_back(SphereVolume("FistHit", {0.07f, 0, 0}, 0.08f));
        if (kind == EnemyKind::Striker && boneName == "RightFoot")
            extra.push_back(SphereVolume("FootHit", {0, -0.02f, 0.07f}, 0.09f));
        if (kind == EnemyKind::ShieldBearer && boneName == "LeftLowerArm")
            extra.push_back(Shield());
        return extra;
    };
    Json prefab = CharacterPrefab(look);
    // The empty path refers to the prefab's own root, so the behaviour finds the Animator on the
    // object it sits on.
    prefab["components"].push_back(Component("Enemy", {{"_slow", 0},
                                                       {"_slowFrame", -1},
                                                       {"_animation", Ref("", "Animator")},
                                                       {"_weakPointType", weakPoint}}));
    prefab["children"].push_back(Gear());
    if (kind == EnemyKind::Striker)
        prefab["children"].push_back(AttackTrail());
    return prefab;
}

}  // namespace

Json GruntPrefabJson() {
    return EnemyPrefab("Grunt", EnemyKind::Grunt, kWeakPointBody);
}

Json StrikerPrefabJson() {
    // The striker is the one kind here whose weak point is the head; the other two use the body.
    return EnemyPrefab("Striker", EnemyKind::Striker, kWeakPointHead);
}

Json ShieldBearerPrefabJson() {
    return EnemyPrefab("ShieldBearer", EnemyKind::ShieldBearer, kWeakPointBody);
}

}  // namespace contentgen
