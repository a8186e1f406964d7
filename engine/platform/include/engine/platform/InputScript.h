#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/KeyCode.h"

namespace engine {

// A script line that cannot be read; the message names the script and the line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Timed pointer and key input for headless runs and end-to-end tests, one event a line:
//   frame 10 down 270 480        press at (270, 480) screen pixels from the bottom-left
//   frame 12 move 300 500        move the held pointer
//   frame 14 up 300 500          release
//   frame 20 key Space           press Space for one frame (released the frame after)
//   frame 30 keydown LeftShift   hold a key ... frame 40 keyup LeftShift
//   frame 50 pause               the application goes to the background ... frame 60 resume
// A pointer event may end with "finger N" (a touch; the mouse otherwise). "#" starts a comment.
// Frame N is the N-th call of Feed, counting from 0. Events of one frame run in script order.
class InputScript {
public:
    struct Event {
        enum class Kind { Down, Move, Up, KeyPress, KeyDown, KeyUp, Pause, Resume };
        int frame = 0;
        Kind kind = Kind::Move;
        Vector2 position;
        int pointerId = -1;
        KeyCode key = KeyCode::None;
        int line = 0;
    };

    static InputScript Parse(const std::string& text, const std::string& sourceName);
    // Throws InputScriptError when the file cannot be read.
    static InputScript Load(const std::filesystem::path& file);

    // Delivers this frame's events to Input (and through it to the event system).
    void Feed();
    int nextFrame() const { return frame_; }
    bool finished() const;
    const std::vector<Event>& events() const { return events_; }
    // How many of the events have been delivered so far.
    size_t delivered() const { return next_; }

private:
    std::vector<Event> events_;
    std::vector<KeyCode> releaseNextFrame_;
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace engine
