// The enemies' dark gear, a second skinned part over the body: gloves, a belt, knee pads and boots,
// each a little larger than the body part it covers.
#include "contentgen/Content.h"
#include "contentgen/RigidSkin.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

using engine::Vector3;

Vector3 Joint(const std::string& bone) {
    return HumanoidBones()[static_cast<size_t>(BoneIndex(bone))].restPosition;
}

void AddSide(MeshBuilder& mesh, const std::string& side, float sign) {
    auto bone = [&](const char* name) { return BoneIndex(side + name); };
    mesh.AddBox(bone("Hand"), Joint(side + "Hand") + Vector3(sign * 0.065f, 0, 0), {0.13f, 0.1f, 0.11f});
    mesh.AddCapsule(bone("LowerArm"), Joint(side + "Hand") - Vector3(sign * 0.08f, 0, 0),
                    Joint(side + "Hand"), 0.053f, 0.053f);
    mesh.AddCapsule(bone("LowerLeg"), Joint(side + "LowerLeg") - Vector3(0, 0.02f, -0.01f),
                    Joint(side + "LowerLeg") - Vector3(0, 0.06f, -0.01f), 0.07f, 0.07f);
    mesh.AddBox(bone("Foot"), {sign * 0.10f, 0.05f, 0.025f}, {0.115f, 0.105f, 0.215f});
}

}  // namespace

Json EnemyGearMeshJson() {
    MeshBuilder mesh;
    mesh.AddCapsule(BoneIndex("Hips"), {0, 0.95f, 0}, {0, 0.99f, 0}, 0.16f, 0.11f);
    AddSide(mesh, "Left", -1.0f);
    AddSide(mesh, "Right", 1.0f);
    return RigidSkinMeshJson(mesh);
}

}  // namespace contentgen
