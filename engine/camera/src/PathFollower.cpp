/*
 * Switches off the path followers under an object and returns how many were on; followers on
 * inactive objects are skipped and not counted.
 */
#include "engine/camera/PathFollower.h"

#include "engine/core/GameObject.h"

namespace engine {

int PathFollower::DisableAll(GameObject* root) {
    if (!root)
        return 0;
    int disabled = 0;
    for (PathFollower* follower : root->GetComponentsInChildren<PathFollower>()) {
        if (follower->enabled())
            ++disabled;
        follower->SetEnabled(false);
    }
    return disabled;
}

}  // namespace engine
