#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels from the bottom-left corner
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// What the keys, the mouse and the fingers did, as of this frame. The platform (a window or an
// input script) feeds it once per frame before the frame runs; "Down" and "Up" hold for exactly
// that frame. Positions are in screen pixels from the bottom-left corner.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    // Throws std::out_of_range for an index outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);
    // The screen position of a pointer: -1 the mouse, otherwise a finger id.
    static Vector2 PointerPosition(int pointerId);

    // The platform's side. A pointer change also goes to the current event system.
    static void BeginFrame();
    static void SetKey(KeyCode key, bool down);
    static void PointerDown(int pointerId, Vector2 position, int mouseButton = 0);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position, int mouseButton = 0);
    // Forgets everything (tests).
    static void Reset();
};

}  // namespace engine
