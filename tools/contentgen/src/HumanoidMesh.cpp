// The low-poly humanoid: one or two solids per bone, in the T-pose, skinned rigidly to that bone.
#include "contentgen/Content.h"
#include "contentgen/MeshBuilder.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

using engine::Vector3;

// The rest position is in character space, the space in which the mesh is modelled, so it can
// serve directly as the end of a solid.
Vector3 Joint(const std::string& bone) {
    return HumanoidBones()[static_cast<size_t>(BoneIndex(bone))].restPosition;
}

void AddTrunk(MeshBuilder& mesh) {
    mesh.AddCapsule(BoneIndex("Hips"), {0, 0.93f, 0}, {0, 0.99f, 0}, 0.15f, 0.10f);
    mesh.AddCapsule(BoneIndex("Spine"), {0, 1.10f, 0}, {0, 1.16f, 0}, 0.13f, 0.09f);
    mesh.AddCapsule(BoneIndex("Chest"), {0, 1.29f, 0}, {0, 1.37f, 0}, 0.17f, 0.11f);
    mesh.AddCapsule(BoneIndex("Neck"), {0, 1.45f, 0}, {0, 1.55f, 0}, 0.045f, 0.045f);
    int head = BoneIndex("Head");
    mesh.AddCapsule(head, {0, 1.62f, 0.01f}, {0, 1.67f, 0.01f}, 0.085f, 0.095f);
    // A nose, so that the way the head faces reads from any side.
    mesh.AddBox(head, {0, 1.63f, 0.105f}, {0.03f, 0.04f, 0.03f});
}

// Arms and legs run from joint to joint and follow the skeleton if it changes. The shoulders, feet
// and toes use fixed coordinates, mirrored by sign, and have to be adjusted by hand.
void AddSide(MeshBuilder& mesh, const std::string& side, float sign) {
    auto bone = [&](const char* name) { return BoneIndex(side + name); };
    auto joint = [&](const char* name) { return Joint(side + name); };
    mesh.AddCapsule(bone("Shoulder"), {sign * 0.06f, 1.43f, 0}, {sign * 0.16f, 1.43f, 0}, 0.06f, 0.06f);
    mesh.AddCapsule(bone("UpperArm"), joint("UpperArm"), joint("LowerArm"), 0.055f, 0.055f);
    mesh.AddCapsule(bone("LowerArm"), joint("LowerArm"), joint("Hand"), 0.045f, 0.045f);
    mesh.AddBox(bone("Hand"), joint("Hand") + Vector3(sign * 0.06f, 0, 0), {0.11f, 0.08f, 0.09f});
    mesh.AddCapsule(bone("UpperLeg"), joint("UpperLeg"), joint("LowerLeg"), 0.075f, 0.075f);
    // The lower end stops 0.01 above the ankle joint.
    mesh.AddCapsule(bone("LowerLeg"), joint("LowerLeg"), joint("Foot") + Vector3(0, 0.01f, 0), 0.055f,
                    0.055f);
    mesh.AddBox(bone("Foot"), {sign * 0.10f, 0.045f, 0.03f}, {0.10f, 0.09f, 0.20f});
    mesh.AddBox(bone("Toes"), {sign * 0.10f, 0.025f, 0.165f}, {0.10f, 0.05f, 0.07f});
}

Json VectorList(const std::vector<Vector3>& values) {
    Json list = Json::array();
    for (Vector3 v : values)
        list.push_back({Round(v.x), Round(v.y), Round(v.z)});
    return list;
}

// Every rest rotation is the identity, so a bone's bind pose only undoes its joint's position.
Json Bindposes() {
    // The list follows the order of HumanoidBones, so a bone index in the weights also selects its
    // bind pose; bones without a solid are included to keep the indices aligned.
    Json list = Json::array();
    for (const Bone& bone : HumanoidBones()) {
        Vector3 p = bone.restPosition;
        // The matrix is written column by column, which puts the translation in the last four
        // numbers. A joint at height 0.9 gets -0.9 there, so a vertex at the joint maps to the
        // bone's origin.
        list.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, Round(-p.x), Round(-p.y), Round(-p.z), 1});
    }
    return list;
}

}  // namespace

Json HumanoidMeshJson() {
    MeshBuilder mesh;
    AddTrunk(mesh);
    AddSide(mesh, "Left", -1.0f);
    AddSide(mesh, "Right", 1.0f);
    // One entry per vertex, in the builder's vertex order, holding a single pair of bone and full
    // weight. Each vertex thus moves rigidly with one bone.
    Json weights = Json::array();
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
