// The first level, staged: the fighter at the origin facing +Z and two grunts a couple of metres in
// front of it, turned toward it, seen over the fighter's shoulder.
#include <cmath>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "engine/math/Math.h"

namespace contentgen {
namespace {

using engine::Vector3;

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

Json Cameras() {
    Vector3 eye{2.6f, 2.3f, -3.2f};
    Vector3 target{0.1f, 0.9f, 1.0f};
    Json camera;
    camera["name"] = "Default";
    camera["position"] = Vec(eye.x, eye.y, eye.z);
    camera["euler"] = LookEuler(eye, target);
    camera["components"] =
        Json::array({Component("VirtualCamera", {{"m_Priority", 10}, {"m_FieldOfView", 50}})});
    Json group;
    group["name"] = "Cameras";
    group["children"] = Json::array({camera});
    return group;
}

Json Ground() {
    Json ground;
    ground["name"] = "Ground";
    ground["scale"] = Vec(20, 1, 20);
    ground["components"] = Json::array({Component("MeshFilter", {{"mesh", "Meshes/Plane"}}),
                                        Component("MeshRenderer", {{"material", "Materials/Ground"}, {"castShadows", false}})});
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

Json Grunt(const std::string& name, Vector3 position) {
    return Character("Enemies/Grunt", name, position, Yaw(Vector3::zero() - position));
}

}  // namespace

Json Level01PrefabJson() {
    Json level;
    level["name"] = "Level";
    level["components"] = Json::array({Component("Level", {{"normalTimeScale", 1}})});
    level["children"] =
        Json::array({Cameras(), Ground(), Character("Players/Fighter", "Fighter", {0, 0, 0}, 0),
                     Grunt("Grunt1", {-0.7f, 0, 1.8f}), Grunt("Grunt2", {0.7f, 0, 2.2f})});
    return level;
}

}  // namespace contentgen
