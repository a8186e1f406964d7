/*
 * Holds the input state in one static record that the platform writes and game code polls. Held
 * flags last until a release, while the down and up flags and the touch phases are per-frame news
 * that BeginFrame wipes or ages. So BeginFrame must come before the frame's events are fed: called
 * after them, it would erase their edges. Pointer events are also queued on the current event
 * system, apart from those of the other mouse buttons and of unknown fingers.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr int kMouseButtons = 3;
constexpr int kMousePointer = -1;

// Edges are stored apart from the held flags, so a key pressed and released between two BeginFrame
// calls reads as down and up in that frame although it is no longer held.
struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse;
    std::vector<Touch> touches;
};

State& state() {
    static State s;
    return s;
}

size_t KeyIndex(KeyCode key) {
    // A code past the end shares the last slot instead of indexing outside the arrays.
    return std::min(static_cast<size_t>(key), kKeys - 1);
}

bool ValidButton(int button) {
    return button >= 0 && button < kMouseButtons;
}

Touch* FindTouch(int fingerId) {
    for (Touch& touch : state().touches)
        if (touch.fingerId == fingerId)
            return &touch;
    // The pointer returned points into the touches vector, so it must not be kept across a push or
    // erase.
    return nullptr;
}

void Forward(PointerInput::Kind kind, int pointerId, Vector2 position) {
    if (EventSystem* events = EventSystem::current())
        events->Enqueue({kind, pointerId, position});
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return state().held[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return state().down[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return state().up[KeyIndex(key)];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && state().mouseHeld[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && state().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && state().mouseUp[static_cast<size_t>(button)];
}
Vector3 Input::mousePosition() {
    return {state().mouse.x, state().mouse.y, 0.0f};
}
int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(touchCount()) + " touches");
    return state().touches[static_cast<size_t>(index)];
}
Vector2 Input::PointerPosition(int pointerId) {
    if (pointerId == kMousePointer)
        return state().mouse;
    Touch* touch = FindTouch(pointerId);
    // An unknown finger gives the default vector, which a caller cannot tell from a real position
    // there.
    return touch ? touch->position : Vector2();
}

void Input::BeginFrame() {
    State& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    // Lifted fingers were reported for one frame; the others stand still until they move.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Fingers still down get a zero delta here, so that the moves of the coming frame add up from
    // nothing.
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::zero();
    }
}

void Input::SetKey(KeyCode key, bool isDown) {
    State& s = state();
    size_t i = KeyIndex(key);
    // A repeated report of the same state, such as a key repeat, raises no new edge.
    if (key == KeyCode::None || s.held[i] == isDown)
        return;
    s.held[i] = isDown;
    (isDown ? s.down : s.up)[i] = true;
}

void Input::PointerDown(int pointerId, Vector2 position, int mouseButton) {
    State& s = state();
    if (pointerId == kMousePointer) {
        s.mouse = position;
        // A button outside 0 to 2 still moves the mouse but sets no flags.
        if (ValidButton(mouseButton)) {
            s.mouseHeld[static_cast<size_t>(mouseButton)] = true;
            s.mouseDown[static_cast<size_t>(mouseButton)] = true;
        }
        // Only the left button is the UI pointer.
        if (mouseButton != 0)
            return;
    } else if (Touch* touch = FindTouch(pointerId)) {
        // A finger id that is still listed, for example one lifted earlier in this frame, reuses
        // its entry, so an id appears only once in the list.
        touch->position = position;
        touch->phase = TouchPhase::Began;
    } else {
        s.touches.push_back({pointerId, position, Vector2::zero(), TouchPhase::Began});
    }
    Forward(PointerInput::Kind::Down, pointerId, position);
}

void Input::PointerMove(int pointerId, Vector2 position) {
    State& s = state();
    if (pointerId == kMousePointer) {
        s.mouse = position;
    } else if (Touch* touch = FindTouch(pointerId)) {
        // Several moves in one frame add up: from x 100 to 110 and then to 125 gives a delta of 10
        // + 15 = 25. The delta must be taken before the position is overwritten.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        // A finger that lands and moves in the same frame stays Began, or game code would miss the
        // touch's start.
        if (touch->phase != TouchPhase::Began)
            touch->phase = TouchPhase::Moved;
    } else {
        return;  // a finger we never saw go down
    }
    Forward(PointerInput::Kind::Move, pointerId, position);
}

void Input::PointerUp(int pointerId, Vector2 position, int mouseButton) {
    State& s = state();
    if (pointerId == kMousePointer) {
        s.mouse = position;
        if (ValidButton(mouseButton)) {
            s.mouseHeld[static_cast<size_t>(mouseButton)] = false;
            s.mouseUp[static_cast<size_t>(mouseButton)] = true;
        }
        if (mouseButton != 0)
            return;
    } else if (Touch* touch = FindTouch(pointerId)) {
        touch->position = position;
        // The entry stays in the list so the frame can see the lift; the next BeginFrame removes
        // it.
        touch->phase = TouchPhase::Ended;
    } else {
        return;
    }
    Forward(PointerInput::Kind::Up, pointerId, position);
}

void Input::Reset() {
    state() = State();
}

}  // namespace engine
