/*
 * Sets a layer on an object and then, depth first, on its descendants, whether they are active or
 * not.
 */
#include "engine/core/Layers.h"

#include "engine/core/GameObject.h"

namespace engine {

void SetLayerRecursively(GameObject& root, int layer) {
    root.SetLayer(layer);
    Transform* transform = root.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        SetLayerRecursively(*transform->GetChild(i)->gameObject(), layer);
}

}  // namespace engine
