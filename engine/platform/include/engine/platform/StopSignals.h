#pragma once

namespace engine {

// SIGTERM and SIGINT ask the application to stop, as closing its window does: the handler only
// notes the signal, and the main loop then ends its frames normally, so that whatever is still
// waiting to be saved reaches the disk. A second signal of the same kind ends the process at once;
// the saves on disk stay whole, since each is replaced atomically.
class StopSignals {
public:
    // Installs the handlers; call before the window is made, so the windowing library leaves
    // them in place.
    static void Install();
    // The signal that asked the application to stop, or 0.
    static int received();
    // Forgets a received signal (tests).
    static void Reset();
};

}  // namespace engine
