#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// Deep-copies original's object tree under parent (the active scene's root when none), keeping
// the original's local placement. Every component is copied through its registered fields, and
// every reference that pointed inside the original tree points at the copy. The copy's root is
// named as the original plus "(Clone)" and wakes up as a whole once it is complete.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// The same, at the root of the given scene (templates build nested prefabs this way).
GameObject* InstantiateInto(const GameObject* original, Scene& scene);

template <typename T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
