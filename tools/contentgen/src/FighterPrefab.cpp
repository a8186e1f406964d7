// The player's character. Its root carries the Player; below it:
//   Humanoid   the skinned humanoid with a collider, a kinematic rigid body and (but the hips) a
//              character joint on each main bone: hit volumes while it fights, a ragdoll when it dies;
//   IK         the full-body solver, every effector at weight 0 so the idle plays untouched;
//   IkTargets  one target per body part: a dynamic body without gravity, so a blow's push moves it,
//              and a sphere collider that is on only during a blow;
//   Canvas     the screen-space handles: a full-screen button, one handle per body part on it, and
//              the hint arrow.
#include <map>
#include <string>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

using engine::Vector3;

// These names become keys of the solver object in IkObject, and the ending "Hand", with its
// capital, decides there which entries get the extra weight.
const char* const kEffectors[] = {"body",     "leftHand",  "rightHand", "leftShoulder", "rightShoulder",
                                  "leftFoot", "rightFoot", "leftThigh", "rightThigh"};

// Numbers of the game's body-part enumeration, as the content stores them.
enum IkType { kHead = 1, kBody = 2, kLeftHand = 3, kRightHand = 4, kLeftLeg = 5, kRightLeg = 6 };

constexpr int kLayerIkTargets = 11;
constexpr float kHandleSize = 64.0f;
// The hint's hand (its picture is 64 by 80; drawn at a seventh of the reference screen's width),
// held at its fingertip (a share of its size from the bottom-left), and the track's height.
constexpr float kHintHandWidth = 80.0f;
constexpr float kHintHandHeight = 100.0f;
constexpr float kHintFingertip[2] = {25.0f / 64.0f, 1.0f - 3.5f / 80.0f};
constexpr float kHintTrackHeight = 20.0f;

// ---- Humanoid --------------------------------------------------------------------------------

enum class Shape { Box, Sphere, Capsule };

// A bone's hit volume, in the bone's space.
struct Volume {
    Shape shape;
    Vector3 center;
    Vector3 size;  // box: size; sphere: x radius; capsule: x radius, y height, z axis (0 x, 1 y)
};
Volume Box(Vector3 center, Vector3 size) {
    return {Shape::Box, center, size};
}
// The radius travels in x, and Collider reads nothing but x back for a sphere.
Volume Sphere(Vector3 center, float radius) {
    return {Shape::Sphere, center, {radius, 0, 0}};
}
// The axis number rides in a float; 0, 1 and 2 are held exactly, so the cast back to int in
// Collider gives the same number.
Volume Capsule(Vector3 center, float radius, float height, int axis) {
    return {Shape::Capsule, center, {radius, height, static_cast<float>(axis)}};
}

// The ragdoll joint to the part a bone hangs on: twist about `axis`, swing cones (degrees).
struct Hinge {
    // The key of another entry in BodyParts; BodyComponents turns it into that bone's path and
    // ties the joint to the Rigidbody there.
    std::string connectedTo;  // "" for the hips
    Vector3 axis;
    // In the table the low twist is never above 0 and the high twist never below it, so the rest
    // pose lies inside every range.
    float lowTwist, highTwist, swing1, swing2;
};

struct BodyPart {
    Volume volume;
    float mass;
    Hinge hinge;
};

// Humanoid looks parts up here by bone name, and a bone without an entry gets an empty component
// list. A part named by a hinge needs an entry of its own, because the Rigidbody that the joint
// refers to is written along with that entry.
std::map<std::string, BodyPart> BodyParts() {
    constexpr int kX = 0, kY = 1;
    std::map<std::string, BodyPart> parts = {
        {"Hips", {Box({0, 0.02f, 0}, {0.3f, 0.2f, 0.2f}), 10, {"", {1, 0, 0}, 0, 0, 0, 0}}},
        {"Chest", {Box({0, 0.1f, 0}, {0.34f, 0.3f, 0.2f}), 10, {"Hips", {1, 0, 0}, -20, 20, 10, 10}}},
        {"Head", {Sphere({0, 0.07f, 0.01f}, 0.11f), 4, {"Chest", {1, 0, 0}, -40, 25, 25, 25}}},
    };
    // Both sides share one set of numbers. Offsets along x are multiplied by sign, so the upper
    // arm's capsule sits at -0.14 on the left and 0.14 on the right; the leg volumes have x at 0
    // and need no sign.
    for (auto [side, sign] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        std::string s = side;
        Vector3 out{sign, 0, 0};
        parts[s + "UpperArm"] = {
            Capsule({sign * 0.14f, 0, 0}, 0.06f, 0.34f, kX), 2, {"Chest", out, -70, 10, 50, 30}};
        // The elbow turns about +y on the left and -y on the right. These are mirror images, so
        // the single range of -10 to 130 degrees bends both forearms the same way relative to the
        // body; one shared axis would bend one elbow backward.
        parts[s + "LowerArm"] = {Capsule({sign * 0.13f, 0, 0}, 0.05f, 0.3f, kX),
                                 1.5f,
                                 {s + "UpperArm", {0, -sign, 0}, -10, 130, 5, 5}};
        parts[s + "Hand"] = {
            Box({sign * 0.06f, 0, 0}, {0.12f, 0.09f, 0.1f}), 1, {s + "LowerArm", out, -20, 20, 30, 30}};
        parts[s + "UpperLeg"] = {
            Capsule({0, -0.21f, 0}, 0.08f, 0.42f, kY), 6, {"Hips", {1, 0, 0}, -20, 70, 30, 15}};
        // The knee's low limit of 0 keeps it from folding past its rest pose to the other side,
        // while it may bend up to 120 degrees.
        parts[s + "LowerLeg"] = {
            Capsule({0, -0.2f, 0}, 0.06f, 0.4f, kY), 3.5f, {s + "UpperLeg", {1, 0, 0}, 0, 120, 5, 5}};
        parts[s + "Foot"] = {
            Box({0, -0.035f, 0.04f}, {0.11f, 0.09f, 0.24f}), 1, {s + "LowerLeg", {1, 0, 0}, -30, 30, 10, 10}};
    }
    return parts;
}

// A joint's limit is stored as an object with a limit field, not as a bare number, so each of the
// four limits passes through here.
Json Limit(float degrees) {
    return {{"limit", Round(degrees)}};
}

Json Collider(const Volume& part) {
    Json center = Vec(part.center.x, part.center.y, part.center.z);
    switch (part.shape) {
        case Shape::Box:
            return Component("BoxCollider",
                             {{"center", center}, {"size", Vec(part.size.x, part.size.y, part.size.z)}});
        case Shape::Sphere:
            return Component("SphereCollider", {{"center", center}, {"radius", Round(part.size.x)}});
        // The capsule is built after the switch, so the function ends in a return for whatever
        // shape it is given.
        case Shape::Capsule:
            break;
    }
    return Component("CapsuleCollider", {{"center", center},
                                         {"radius", Round(part.size.x)},
                                         {"height", Round(part.size.y)},
                                         {"direction", static_cast<int>(part.size.z)}});
}

// Builds the components of one bone: the collider that gives it a shape, the body that carries its
// mass and, for a part that hangs on another, the joint. The anchor at the origin puts the joint
// at the bone's own pivot.
Json BodyComponents(const BodyPart& part) {
    // A kinematic body follows its transform and ignores forces, so the animation moves the bones
    // until the flag is cleared; without it the joints and gravity would pull the figure down at
    // once.
    Json body = {{"mass", Round(part.mass)}, {"isKinematic", true}};
    Json components = Json::array({Collider(part.volume), Component("Rigidbody", body)});
    const Hinge& hinge = part.hinge;
    // The hips are the root of the joint tree: they have nothing to hang on, so they get a
    // collider and a body but no joint.
    if (hinge.connectedTo.empty())
        return components;
    // The path is written from the character's own root. Humanoid prefixes it afterwards, so it
    // must not name the Humanoid object here.
    Json joint = {{"connectedBody", Ref(BonePath(BoneIndex(hinge.connectedTo)), "Rigidbody")},
                  {"anchor", Vec(0, 0, 0)},
                  {"axis", Vec(hinge.axis.x, hinge.axis.y, hinge.axis.z)},
                  {"swingAxis", Vec(0, 0, 1)},
                  {"lowTwistLimit", Limit(hinge.lowTwist)},
                  {"highTwistLimit", Limit(hinge.highTwist)},
                  {"swing1Limit", Limit(hinge.swing1)},
                  {"swing2Limit", Limit(hinge.swing2)}};
    components.push_back(Component("CharacterJoint", joint));
    return components;
}

// Re-roots every {"ref": path} of a subtree that moves one level down, below `name`.
void Reroot(Json& json, const std::string& name) {
    // The walk edits the tree in place, going through object values and array items and leaving
    // plain values alone. It keeps no mark of what it has changed, so a second pass over the same
    // subtree would prefix its paths twice.
    if (json.is_object()) {
        if (json.contains("ref") && json["ref"].is_string()) {
            std::string path = json["ref"].get<std::string>();
            // With the name Humanoid, the path Hips becomes Humanoid/Hips. An empty path means the
            // old root itself and becomes just Humanoid, without a trailing slash.
            json["ref"] = path.empty() ? name : name + "/" + path;
            return;
        }
        for (auto& [key, value] : json.items())
            Reroot(value, name);
    } else if (json.is_array()) {
        for (Json& value : json)
            Reroot(value, name);
    }
}

// Builds a complete character as if it stood alone, then adapts its references to its place one
// level below the Fighter root.
Json Humanoid() {
    std::map<std::string, BodyPart> parts = BodyParts();
    // The table is captured by reference, so it has to outlive the CharacterPrefab call that
    // receives this callback; as a local of this function it does.
    auto boneComponents = [&parts](int bone) {
        auto part = parts.find(HumanoidBones()[static_cast<size_t>(bone)].name);
        return part == parts.end() ? Json::array() : BodyComponents(part->second);
    };
    Json humanoid = CharacterPrefab({"Humanoid", "Materials/Fighter", 1.0f, boneComponents});
    // The character's references are written from its own root, which becomes a child here.
    Reroot(humanoid["children"], "Humanoid");
    // Children and components are separate branches, so the two passes together reach both and
    // prefix each reference once. Skipping this one would leave the root's own components pointing
    // at paths that no longer start at the prefab's root.
    Reroot(humanoid["components"], "Humanoid");
    return humanoid;
}

// ---- IK ----------------------------------------------------------------------------------------

Json IkObject() {
    Json solver;
    solver["iterations"] = 4;
    // Every effector gets explicit zero weights, so the solver has nothing to pull toward until a
    // weight is raised at run time.
    for (const char* effector : kEffectors) {
        Json weights = {{"positionWeight", 0}, {"rotationWeight", 0}};
        // This matches leftHand and rightHand and none of the other effectors.
        if (std::string(effector).ends_with("Hand"))
            weights["maintainRelativePositionWeight"] = 0;
        solver[effector] = weights;
    }
    Json ik;
    ik["name"] = "IK";
    // This reference is already written from the Fighter root, so it names Humanoid directly and
    // does not go through Reroot.
    ik["components"] = Json::array(
        {Component("FullBodyBipedIk", {{"humanoid", Ref("Humanoid", "Animator")}, {"solver", solver}})});
    return ik;
}

// One row describes a body part for both halves of the control: IkTargets makes its physical
// target and Handle its screen handle. Both copy the same ikType, which is what lets the two be
// matched.
struct Target {
    const char* name;
    int ikType;
    const char* bone;
};

// The target's name and its bone may differ: Body starts at the hips, and the leg targets start at
// the feet, the ends of the limbs they move.
const Target kTargets[] = {{"Head", kHead, "Head"},
                           {"Body", kBody, "Hips"},
                           {"LeftHand", kLeftHand, "LeftHand"},
                           {"RightHand", kRightHand, "RightHand"},
                           {"LeftLeg", kLeftLeg, "LeftFoot"},
                           {"RightLeg", kRightLeg, "RightFoot"}};

Json IkTargets() {
    Json children = Json::array();
    for (const Target& target : kTargets) {
        // Rest positions are those of the T-pose in character space. The group sets no position of
        // its own, so they serve unchanged as local positions below it.
        Vector3 at = HumanoidBones()[static_cast<size_t>(BoneIndex(target.bone))].restPosition;
        Json object;
        object["name"] = target.name;
        object["layer"] = kLayerIkTargets;
        object["position"] = Vec(at.x, at.y, at.z);
        // The drag makes a target slow down after a push; with gravity off and no drag it would
        // keep drifting.
        object["components"] = Json::array(
            {Component("PlayerIkTransform", {{"_ikType", target.ikType}, {"_boneType", target.bone}}),
             Component("Rigidbody", {{"mass", 1}, {"drag", 2}, {"useGravity", false}}),
             Component("SphereCollider", {{"radius", 0.08}})});
        children.push_back(object);
    }
    Json group;
    group["name"] = "IkTargets";
    group["children"] = children;
    return group;
}

// ---- Canvas ------------------------------------------------------------------------------------

Json Rect(Json fields) {
    return Component("RectTransform", std::move(fields));
}

Json Handle(const Target& target) {
    Json handle;
    handle["name"] = target.name;
    // Hidden until a posing phase shows it.
    handle["active"] = false;
    handle["components"] = Json::array(
        {Rect({{"sizeDelta", Json::array({kHandleSize, kHandleSize})}}),
         Component("Image", {{"sprite", "Sprites/player_ik_ui_normal"},
                             {"color", Json::array({1, 1, 1, 1})},
                             {"raycastTarget", false}}),
         // White idle rings: the picture's own dark outline keeps them readable on a light ground.
         Component("PlayerIkUi", {{"_ikType", target.ikType},
                                  {"_image", Ref("Canvas/Button/" + std::string(target.name), "Image")},
                                  {"_uiColor", Json::array({1, 1, 1, 1})}})});
    return handle;
}

// The hint arrow: a track from the handle to the weak point and three segments, each the same
// pointing hand held by its fingertip; the lit one drags along the track (PlayerIkUiArrow lays
// them out).
Json Arrow() {
    const Json hintYellow = Json::array({1, 0.85, 0.1, 1});
    Json segments = Json::array();
    for (int i = 0; i < 3; ++i) {
        Json segment;
        segment["name"] = "Segment" + std::to_string(i);
        segment["components"] =
            Json::array({Rect({{"anchorMin", Json::array({0, 0.5})},
                               {"anchorMax", Json::array({0, 0.5})},
                               {"pivot", Json::array({kHintFingertip[0], kHintFingertip[1]})},
                               {"sizeDelta", Json::array({kHintHandWidth, kHintHandHeight})}}),
                         Component("Image", {{"sprite", "Sprites/hint_hand"},
                                             {"color", Json::array({1, 1, 1, 1})},
                                             {"raycastTarget", false}})});
        segments.push_back(segment);
    }
    Json arrow;
    arrow["name"] = "Arrow";
    arrow["active"] = false;
    arrow["components"] = Json::array(
        {Rect({{"pivot", Json::array({0, 0.5})}, {"sizeDelta", Json::array({150, kHintTrackHeight})}}),
         Component("Image",
                   {{"sprite", "Sprites/hint_track"}, {"color", hintYellow}, {"raycastTarget", false}}),
         Component("PlayerIkUiArrow", Json::object())});
    arrow["children"] = segments;
    return arrow;
}

Json Canvas() {
    Json handles = Json::array();
    for (const Target& target : kTargets)
        handles.push_back(Handle(target));
    // The button takes every press on the play area; the nearest handle is grabbed. It draws nothing.
    Json button;
    button["name"] = "Button";
    button["components"] = Json::array({Rect({{"anchorMin", Json::array({0, 0})},
                                              {"anchorMax", Json::array({1, 1})},
                                              {"sizeDelta", Json::array({0, 0})}}),
                                        Component("Image", {{"color", Json::array({1, 1, 1, 0})}}),
                                        Component("DfButton", Json::object())});
    button["children"] = handles;
    Json canvas;
    canvas["name"] = "Canvas";
    // Handles keep their size relative to the screen's width on any phone.
    Json scaler = {{"referenceResolution", Json::array({540, 960})}, {"matchWidthOrHeight", 0}};
    canvas["components"] =
        Json::array({Component("Canvas", {{"sortingOrder", 1}}), Component("CanvasScaler", scaler),
                     Component("PlayerCanvas", Json::object())});
    // The arrow is drawn first, so the handles' rings stay on top where it leaves them.
    canvas["children"] = Json::array({Arrow(), button});
    return canvas;
}

}  // namespace

// The children's names are part of the contract here: references such as Humanoid and
// Canvas/Button/Head are resolved from this root, so a renamed child breaks them.
Json FighterPrefabJson() {
    Json prefab;
    prefab["name"] = "Fighter";
    prefab["components"] = Json::array({Component("Player", {{"_humanoid", Ref("Humanoid", "Animator")}})});
    prefab["children"] = Json::array({Humanoid(), IkObject(), IkTargets(), Canvas()});
    return prefab;
}

// A separate prefab, not a child of the fighter. Over 0.6 seconds the trail narrows from 0.09 to
// nothing while its alpha falls from 0.9 to 0, so its old end vanishes without a visible cut.
Json PlayerIkTransformTrailJson() {
    Json trail;
    trail["name"] = "PlayerIkTransformTrail";
    trail["components"] =
        Json::array({Component("TrailRenderer", {{"material", "Materials/TrailDefault"},
                                                 {"castShadows", false},
                                                 {"time", 0.6},
                                                 {"minVertexDistance", 0.02},
                                                 {"startWidth", 0.09},
                                                 {"endWidth", 0},
                                                 {"startColor", Json::array({0.35, 1, 0.45, 0.9})},
                                                 {"endColor", Json::array({0.35, 1, 0.45, 0})}})});
    return trail;
}

}  // namespace contentgen
