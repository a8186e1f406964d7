#pragma once

namespace engine {

// Real time since the process started, whatever the frame clock does (headless runs step Time by
// a fixed amount per frame).
struct ProcessClock {
    static double SecondsSinceStart();
};

}  // namespace engine
