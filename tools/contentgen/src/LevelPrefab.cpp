// A level: the fighter at the origin facing +Z and its enemies walking up to it, seen over the
// fighter's shoulder. The level's timeline (LevelTimeline.cpp) plays the enemies' moves; their
// carts, the camera groups, shake source, light and ground are set up here.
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

// The replay cameras: the overview, then one per enemy, in enemy order.
Json ReplayCameras(const LevelDesign& design) {
    const LevelView& overview = design.replayOverview;
    Json cameras =
        Json::array({Camera("Overview", overview.eye, overview.target, overview.fieldOfView, kReplayMarker)});
    for (const LevelEnemy& enemy : design.enemies) {
        const LevelView& view = enemy.replayCamera;
        cameras.push_back(Camera(enemy.name, view.eye, view.target, view.fieldOfView, kReplayMarker));
    }
    return cameras;
}

// The play camera; one that dollies in rides a cart along a straight path toward its target, which
// keeps it looking down the path.
Json PlayCamera(const LevelShot& shot) {
    Json camera = Camera("Default", shot.eye, shot.target, shot.fieldOfView, "LevelCamera");
    if (shot.dollyIn <= 0.0f)
        return camera;
    float speed = (shot.dollyEnd() - shot.eye).magnitude() / shot.dollyTime;
    camera["components"].push_back(Component("DollyCart", {{"m_Path", Ref("Paths/CameraDolly", "SmoothPath")},
                                                           {"m_UpdateMethod", 0},
                                                           {"m_PositionUnits", 1},
                                                           {"m_Speed", Round(speed)},
                                                           {"m_Position", 0}}));
    return camera;
}

Json Cameras(const LevelDesign& design) {
    float side = design.shot.eye.x < 0 ? -1.0f : 1.0f;
    Json play = Json::array({PlayCamera(design.shot)});
    Json failed = Json::array(
        {Camera("Fallen", {side * 2.2f, 2.9f, -1.4f}, {side * 0.1f, 0.3f, 0.5f}, 55, "LevelCamera")});
    return Group("Cameras",
                 Json::array({Group("Default", play), Group("Replay", ReplayCameras(design), false),
                              Group("Failed", failed, false)}));
}

// The level's own sun; the level start softens its shadows.
Json Light(const LevelSun& sun) {
    Json light;
    light["name"] = "Directional Light";
    light["euler"] = Vec(sun.euler.x, sun.euler.y, sun.euler.z);
    light["components"] = Json::array(
        {Component("Light", {{"color", {Round(sun.color.x), Round(sun.color.y), Round(sun.color.z), 1}},
                             {"intensity", Round(sun.intensity)},
                             {"shadows", 2},
                             {"shadowStrength", 0.8},
                             {"shadowBias", 0.15}})});
    return light;
}

Json Colour(Vector3 c) {
    return Json::array({Round(c.x), Round(c.y), Round(c.z), 1});
}

// The level's sky, drawn behind everything; its haze fades the far ground into the horizon.
Json Sky(const LevelSky& sky) {
    Json object;
    object["name"] = "Sky";
    object["components"] = Json::array({Component("Sky", {{"zenithColor", Colour(sky.zenith)},
                                                          {"horizonColor", Colour(sky.horizon)},
                                                          {"groundColor", Colour(sky.below)},
                                                          {"sunColor", Colour(sky.sun)},
                                                          {"sunGlow", Round(sky.sunGlow)},
                                                          {"hazeStart", Round(sky.hazeStart)},
                                                          {"hazeEnd", Round(sky.hazeEnd)}})});
    return object;
}

// The floor: drawn out to the camera's far plane, so its edge is never in view, and solid on the
// ground layer, which the handle drag casts against. The solid part covers only the fighting
// ground: a ray cast on a box hundreds of metres wide lands millimetres off.
constexpr float kGroundSize = 400.0f;
constexpr float kSolidGroundSize = 40.0f;

Json Ground(const LevelDesign& design) {
    Json ground;
    ground["name"] = "Ground";
    ground["layer"] = kGroundLayer;
    ground["scale"] = Vec(kGroundSize, 1, kGroundSize);
    ground["components"] = Json::array(
        {Component("MeshFilter", {{"mesh", "Meshes/Plane"}}),
         Component("MeshRenderer",
                   {{"material", "Materials/" + design.groundMaterial}, {"castShadows", false}}),
         Component("BoxCollider",
                   {{"center", Vec(0, -0.1f, 0)},
                    {"size", Vec(kSolidGroundSize / kGroundSize, 0.2f, kSolidGroundSize / kGroundSize)}})});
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

Json StraightPath(const std::string& name, Vector3 from, Vector3 to) {
    Json waypoints = Json::array({{{"position", Vec(from.x, from.y, from.z)}, {"roll", 0}},
                                  {{"position", Vec(to.x, to.y, to.z)}, {"roll", 0}}});
    Json path;
    path["name"] = name;
    path["components"] =
        Json::array({Component("SmoothPath", {{"m_Looped", false}, {"m_Waypoints", waypoints}})});
    return path;
}

// The straight walk of each enemy, which its cart follows at a constant pace, and the camera's
// dolly.
Json Paths(const LevelDesign& design) {
    Json paths = Json::array();
    for (const LevelEnemy& enemy : design.enemies)
        paths.push_back(StraightPath(enemy.name, enemy.from, enemy.to));
    if (design.shot.dollyIn > 0.0f)
        paths.push_back(StraightPath("CameraDolly", design.shot.eye, design.shot.dollyEnd()));
    return Group("Paths", paths);
}

// An enemy stands at the start of its path; its cart walks it to the end by the arrival time.
Json EnemyObject(const LevelEnemy& enemy) {
    Json object;
    object["prefab"] = enemy.prefab;
    object["name"] = enemy.name;
    object["position"] = Vec(enemy.from.x, enemy.from.y, enemy.from.z);
    object["euler"] = Vec(0, std::round(Yaw(enemy.to - enemy.from) * 10) / 10, 0);
    Json fields = {{"_slow", enemy.slow}, {"_slowFrame", enemy.slowFrame}};
    if (enemy.weakPoint)
        fields["_weakPointType"] = *enemy.weakPoint;
    object["overrides"] = Json::array({{{"type", "Enemy"}, {"fields", fields}}});
    float speed = (enemy.to - enemy.from).magnitude() / enemy.arrival;
    object["components"] =
        Json::array({Component("DollyCart", {{"m_Path", Ref("Paths/" + enemy.name, "SmoothPath")},
                                             {"m_UpdateMethod", 0},
                                             {"m_PositionUnits", 1},
                                             {"m_Speed", Round(speed)},
                                             {"m_Position", 0}})});
    return object;
}

Json Director(const LevelDesign& design) {
    Json bindings = Json::array();
    for (const LevelEnemy& enemy : design.enemies)
        bindings.push_back({{"track", enemy.name}, {"object", Ref(enemy.name, "Animator")}});
    return Component("PlayableDirector", {{"playableAsset", design.timelinePath()},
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

Json LevelPrefabJson(const LevelDesign& design) {
    Json level;
    level["name"] = "Level";
    level["components"] =
        Json::array({Component("Level", {{"_timeScale", 1}}), Director(design), ImpulseSource()});
    Json children = Json::array({Cameras(design), Light(design.sun), Sky(design.sky), Ground(design),
                                 Paths(design), Character("Players/Fighter", "Fighter", {0, 0, 0}, 0)});
    for (const LevelEnemy& enemy : design.enemies)
        children.push_back(EnemyObject(enemy));
    level["children"] = children;
    return level;
}

}  // namespace contentgen
