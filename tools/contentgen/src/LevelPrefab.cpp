// The first level: the fighter at the origin facing +Z and two grunts in front of it, turned
// toward it, seen over the fighter's shoulder. The level's timeline (LevelTimeline.cpp) plays the
// grunts' moves; its camera groups, shake source, light and ground are set up here.
#include <cmath>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/LevelLayout.h"
#include "engine/math/Math.h"

namespace contentgen {
namespace {

using engine::Vector3;

// The marker component of the replay cameras.
constexpr const char* kReplayMarker = "LevelReplayCamera";

constexpr float kRadToDeg = 180.0f / engine::Mathf::PI;

// The yaw (degrees about +Y) that turns +Z toward `direction`.
float Yaw(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

// Euler angles (pitch down positive, then yaw) of a camera at `from` looking at `at`.
Json LookEuler(Vector3 from, Vector3 at) {
    Vector3 d = at - from;
    float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg;
    return Vec(std::round(pitch * 10) / 10, std::round(Yaw(d) * 10) / 10, 0);
}

// A fixed virtual camera at `eye` looking at `target`; `marker` names the level's marker component.
Json Camera(const std::string& name, Vector3 eye, Vector3 target, float fieldOfView,
            const std::string& marker) {
    Json camera;
    camera["name"] = name;
    camera["position"] = Vec(eye.x, eye.y, eye.z);
    camera["euler"] = LookEuler(eye, target);
    camera["components"] =
        Json::array({Component("VirtualCamera", {{"m_Priority", 10}, {"m_FieldOfView", fieldOfView}}),
                     Component("ImpulseListener", {{"m_Gain", 1}}), Component(marker, Json::object())});
    return camera;
}

Json Group(const std::string& name, Json children, bool active = true) {
    Json group;
    group["name"] = name;
    if (!active)
        group["active"] = false;
    group["children"] = std::move(children);
    return group;
}

// The replay is seen from an overview first, then from one camera per grunt, in grunt order,
// close on the fighter's blow.
Json ReplayCameras() {
    Json cameras = Json::array({Camera("Overview", {3.4f, 2.6f, -2.4f}, {0, 0.9f, 1.2f}, 50, kReplayMarker)});
    for (const LevelGrunt& grunt : LevelGrunts()) {
        Vector3 beside{grunt.position.x * 3.0f + (grunt.position.x < 0 ? -1.6f : 1.6f), 1.3f,
                       grunt.position.z * 0.5f};
        Vector3 between{grunt.position.x * 0.5f, 1.0f, grunt.position.z * 0.5f};
        cameras.push_back(Camera(grunt.name, beside, between, 45, kReplayMarker));
    }
    return cameras;
}

Json Cameras() {
    Json play = Json::array({Camera("Default", {2.6f, 2.3f, -3.2f}, {0.1f, 0.9f, 1.0f}, 50, "LevelCamera")});
    Json failed = Json::array({Camera("Fallen", {1.8f, 3.2f, -1.6f}, {0, 0.2f, 0.4f}, 55, "LevelCamera")});
    return Group("Cameras", Json::array({Group("Default", play), Group("Replay", ReplayCameras(), false),
                                         Group("Failed", failed, false)}));
}

// The level's own sun; the level start softens its shadows.
Json Light() {
    Json light;
    light["name"] = "Directional Light";
    light["euler"] = Vec(50, -30, 0);
    light["components"] = Json::array({Component("Light", {{"color", {1, 0.96, 0.9, 1}},
                                                           {"intensity", 1.0},
                                                           {"shadows", 2},
                                                           {"shadowStrength", 0.8},
                                                           {"shadowBias", 0.15}})});
    return light;
}

// The floor: drawn, and solid on the ground layer, which the handle drag casts against.
Json Ground() {
    Json ground;
    ground["name"] = "Ground";
    ground["layer"] = kGroundLayer;
    ground["scale"] = Vec(20, 1, 20);
    ground["components"] =
        Json::array({Component("MeshFilter", {{"mesh", "Meshes/Plane"}}),
                     Component("MeshRenderer", {{"material", "Materials/Ground"}, {"castShadows", false}}),
                     Component("BoxCollider", {{"center", Vec(0, -0.1f, 0)}, {"size", Vec(1, 0.2f, 1)}})});
    return ground;
}

Json Character(const std::string& prefab, const std::string& name, Vector3 position, float yaw) {
    Json object;
    object["prefab"] = prefab;
    object["name"] = name;
    object["position"] = Vec(position.x, position.y, position.z);
    object["euler"] = Vec(0, std::round(yaw * 10) / 10, 0);
    return object;
}

Json Director() {
    Json bindings = Json::array();
    for (const LevelGrunt& grunt : LevelGrunts())
        bindings.push_back({{"track", grunt.name}, {"object", Ref(grunt.name, "Animator")}});
    return Component("PlayableDirector", {{"playableAsset", kLevelTimeline},
                                          {"timeUpdateMode", 3},
                                          {"playOnAwake", false},
                                          {"bindings", bindings}});
}

// Shakes: a short sharp jolt that the level start holds for 0.3 s.
Json ImpulseSource() {
    Json definition = {
        {"m_AmplitudeGain", 0.06},
        {"m_FrequencyGain", 1.5},
        {"m_TimeEnvelope", {{"m_AttackTime", 0}, {"m_SustainTime", 0.3}, {"m_DecayTime", 0.4}}}};
    return Component("CinemachineImpulseSource",
                     {{"m_ImpulseDefinition", definition}, {"m_DefaultVelocity", Vec(0, -1, 0)}});
}

}  // namespace

Json Level01PrefabJson() {
    Json level;
    level["name"] = "Level";
    level["components"] = Json::array({Component("Level", {{"_timeScale", 1}}), Director(), ImpulseSource()});
    Json children =
        Json::array({Cameras(), Light(), Ground(), Character("Players/Fighter", "Fighter", {0, 0, 0}, 0)});
    for (const LevelGrunt& grunt : LevelGrunts())
        children.push_back(
            Character("Enemies/Grunt", grunt.name, grunt.position, Yaw(Vector3::zero() - grunt.position)));
    level["children"] = children;
    return level;
}

}  // namespace contentgen
