#pragma once

namespace engine {

class GameObject;

// Moves the object and every object below it, inactive ones included, to the layer.
void SetLayerRecursively(GameObject& root, int layer);

}  // namespace engine
