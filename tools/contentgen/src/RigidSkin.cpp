/*
 * Turns a built mesh into mesh JSON in which every vertex follows one bone completely, with a bind
 * pose for each bone of the humanoid skeleton.
 */
#include "contentgen/RigidSkin.h"

#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

Json VectorList(const std::vector<engine::Vector3>& values) {
    Json list = Json::array();
    for (engine::Vector3 v : values)
        list.push_back({Round(v.x), Round(v.y), Round(v.z)});
    return list;
}

// Every rest rotation is the identity, so a bone's bind pose only undoes its joint's position.
Json Bindposes() {
    // Listed in the order of HumanoidBones(), which the bone indices in the weights must match.
    // The translation comes last: a joint at (1, 2, 3) ends its row with -1, -2, -3, 1.
    Json list = Json::array();
    for (const Bone& bone : HumanoidBones()) {
        engine::Vector3 p = bone.restPosition;
        list.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, Round(-p.x), Round(-p.y), Round(-p.z), 1});
    }
    return list;
}

}  // namespace

Json RigidSkinMeshJson(const MeshBuilder& mesh) {
    Json weights = Json::array();
    // A vertex of bone 7 becomes [[7, 1]], a single pair with full weight.
    for (int bone : mesh.vertexBones())
        weights.push_back(Json::array({Json::array({bone, 1})}));
    Json json;
    json["vertices"] = VectorList(mesh.vertices());
    json["normals"] = VectorList(mesh.normals());
    json["triangles"] = mesh.triangles();
    json["bindposes"] = Bindposes();
    json["boneWeights"] = weights;
    return json;
}

}  // namespace contentgen
