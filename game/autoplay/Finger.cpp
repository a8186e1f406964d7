#include "autoplay/Finger.h"

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
// The mouse's pointer: the level reads the pointer position the mouse (or first finger) gives.
constexpr int kPointer = -1;
}  // namespace

void Finger::Down(Vector2 at) {
    at_ = at;
    down_ = true;
    engine::Input::PointerDown(kPointer, at_);
}

void Finger::Move(Vector2 to) {
    at_ = to;
    engine::Input::PointerMove(kPointer, at_);
}

void Finger::Up() {
    if (down_)
        engine::Input::PointerUp(kPointer, at_);
    down_ = false;
}

Vector2 ScreenOf(const engine::RectTransform* rect) {
    Vector3 p = rect->position();
    return {p.x, p.y};
}
