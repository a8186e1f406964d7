/*
 * Puts one shared material on an enemy's meshes. It is loaded before any renderer changes, so a
 * failed load leaves the look untouched.
 */
#include "enemy/KilledLook.h"

#include <stdexcept>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

void KilledLook::Apply(GameObject& enemy) {
    auto killed = Resources::Load<engine::Material>(kMaterialPath);
    if (!killed)
        throw std::runtime_error(std::string("[Enemy.SetKilled] no material at \"") + kMaterialPath + "\"");
    for (engine::SkinnedMeshRenderer* renderer :
         enemy.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        const auto& current = renderer->sharedMaterial();
        // A substring test, so a name with a suffix added still matches. A renderer with no
        // material gets the killed one.
        if (current && current->GetName().find(kKeptMaterial) != std::string::npos)
            continue;
        renderer->SetSharedMaterial(killed);
    }
    for (engine::MeshRenderer* renderer : enemy.GetComponentsInChildren<engine::MeshRenderer>())
        renderer->SetSharedMaterial(killed);
}
