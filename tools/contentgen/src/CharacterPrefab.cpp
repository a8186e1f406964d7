/*
 * Builds a character's prefab as JSON: a root with the Animator, a tree of bones below it, and a
 * Body that skins the humanoid mesh to those bones. CharacterPrefab starts the tree at the hips,
 * while the animator and the body point at the bones by path, so the nesting built here has to
 * agree with what BonePath returns. The small JSON builders at the end serve other generators too.
 */
#include "contentgen/CharacterPrefab.h"

#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

// Recurses by scanning the whole skeleton for bones whose parent is this one, so a bone with no
// chain of parents up to the starting bone gets no object. The look's extra children follow the
// skeleton's own, and an empty component or child list leaves its key out.
Json BoneObject(int bone, const CharacterLook& look) {
    const auto& bones = HumanoidBones();
    engine::Vector3 local = LocalRestPosition(bone);
    Json object;
    object["name"] = bones[static_cast<size_t>(bone)].name;
    object["position"] = Vec(local.x, local.y, local.z);
    Json components = look.boneComponents ? look.boneComponents(bone) : Json::array();
    if (!components.empty())
        object["components"] = components;
    Json children = Json::array();
    for (size_t child = 0; child < bones.size(); ++child)
        if (bones[child].parent == bone)
            children.push_back(BoneObject(static_cast<int>(child), look));
    if (look.boneChildren)
        for (const Json& extra : look.boneChildren(bone))
            children.push_back(extra);
    if (!children.empty())
        object["children"] = children;
    return object;
}

Json BoneMap() {
    Json map = Json::array();
    for (size_t bone = 0; bone < HumanoidBones().size(); ++bone)
        map.push_back(
            {{"bone", HumanoidBones()[bone].name}, {"transform", Ref(BonePath(static_cast<int>(bone)))}});
    return map;
}

Json SkinnedBody(const CharacterLook& look) {
    Json bones = Json::array();
    // Entry i is the bone that BoneIndex numbers i, because both follow the order of
    // HumanoidBones.
    for (size_t bone = 0; bone < HumanoidBones().size(); ++bone)
        bones.push_back(Ref(BonePath(static_cast<int>(bone))));
    Json fields;
    fields["mesh"] = "Meshes/Humanoid";
    fields["bones"] = bones;
    fields["rootBone"] = Ref("Hips");
    fields["material"] = look.material;
    Json body;
    body["name"] = "Body";
    body["components"] = Json::array({Component("SkinnedMeshRenderer", fields)});
    return body;
}

}  // namespace

Json Ref(const std::string& path, const std::string& type) {
    Json ref;
    ref["ref"] = path;
    if (!type.empty())
        ref["type"] = type;
    return ref;
}

Json Vec(float x, float y, float z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

Json Component(const std::string& type, Json fields) {
    Json component;
    component["type"] = type;
    component["fields"] = std::move(fields);
    return component;
}

Json CharacterPrefab(const CharacterLook& look) {
    Json animator;
    animator["bones"] = BoneMap();
    animator["clip"] = look.clip;
    animator["speed"] = Round(look.animationSpeed);
    animator["playOnEnable"] = true;
    Json prefab;
    prefab["name"] = look.name;
    prefab["components"] = Json::array({Component("Animator", animator)});
    prefab["children"] = Json::array({BoneObject(BoneIndex("Hips"), look), SkinnedBody(look)});
    return prefab;
}

}  // namespace contentgen
