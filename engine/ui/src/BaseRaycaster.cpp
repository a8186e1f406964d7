/*
 * Keeps a process-wide list of enabled raycasters, which ActiveRaycasters filters down to one
 * scene in the order they were enabled.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<BaseRaycaster*>& EnabledRaycasters() {
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}

}  // namespace

BaseRaycaster::~BaseRaycaster() {
    // The list holds raw pointers, so the destructor erases too; after OnDisable this finds
    // nothing.
    std::erase(EnabledRaycasters(), this);
}

void BaseRaycaster::OnEnable() {
    EnabledRaycasters().push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase(EnabledRaycasters(), this);
}

std::vector<BaseRaycaster*> BaseRaycaster::ActiveRaycasters(const Scene& scene) {
    std::vector<BaseRaycaster*> found;
    for (BaseRaycaster* raycaster : EnabledRaycasters())
        if (raycaster->scene() == &scene && raycaster->isActiveAndEnabled())
            found.push_back(raycaster);
    return found;
}

}  // namespace engine
