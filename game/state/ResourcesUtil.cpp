/*
 * Turns a resource path into a live object; a missing template throws before anything is created
 * in the scene.
 */
#include "state/ResourcesUtil.h"

#include <stdexcept>

GameObject* ResourcesUtil::Instantiate(const std::string& path, Transform* parent) {
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab)
        throw std::runtime_error("[ResourcesUtil.Instantiate] no template at \"" + path + "\"");
    return engine::Instantiate(prefab->root(), parent);
}
