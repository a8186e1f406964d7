#pragma once

#include "Engine.h"

namespace engine {
class RectTransform;
}

// The one finger the scripted players touch the screen with, through the pointer path a person's
// finger takes (the mouse's pointer, which the level reads).
class Finger {
public:
    void Down(Vector2 at);
    void Move(Vector2 to);
    // Lifts the finger where it is; nothing when it is not down.
    void Up();

    bool down() const { return down_; }
    Vector2 at() const { return at_; }

private:
    Vector2 at_;
    bool down_ = false;
};

// Where a screen element is drawn: its pivot, in screen pixels.
Vector2 ScreenOf(const engine::RectTransform* rect);
