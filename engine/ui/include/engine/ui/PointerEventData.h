#pragma once

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class BaseRaycaster;

// One hit of a ray-cast query. The event system sorts hits so that the topmost comes first:
// by ray-caster priority, then sorting layer, sorting order and depth (higher on top), then
// distance and index (lower first).
struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    float index = 0.0f;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool isValid() const { return gameObject.get() != nullptr && module != nullptr; }
};

// The state of one pointer (the mouse, id -1, or a finger, its id) as the event system tracks it
// from press to release; handlers receive it with every event.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // Whether the pointer is held at the time of this event or query.
    bool pressed = false;
    bool dragging = false;
    // Still a click when released over the pressed element (a drag ends that).
    bool eligibleForClick = false;
    int clickCount = 0;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The element that took the press, the raw object under it, and the drag's receiver.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    // Set by a handler that takes the event, for the caller to read.
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
