#pragma once

#include <functional>
#include <string>

#include "contentgen/JsonText.h"

namespace contentgen {

// What differs between the characters built on the shared skeleton.
struct CharacterLook {
    std::string name;
    std::string material;
    float animationSpeed = 1.0f;
    // Components a bone carries besides its Transform (an empty array for none).
    std::function<Json(int bone)> boneComponents;
    // The clip the Animator plays by itself.
    std::string clip = "Animations/Idle";
    // Objects a bone carries besides its child bones (an empty array for none): hit volumes, a shield.
    std::function<Json(int bone)> boneChildren = nullptr;
};

// The character's object tree: an Animator on the root with the bone map and the idle, the skeleton
// below it (rest rotations all identity) and a "Body" object drawing the skinned humanoid mesh.
Json CharacterPrefab(const CharacterLook& look);

// {"ref": path} to an object of the same prefab, optionally naming a component type.
Json Ref(const std::string& path, const std::string& type = "");
Json Vec(float x, float y, float z);
Json Component(const std::string& type, Json fields);

}  // namespace contentgen
