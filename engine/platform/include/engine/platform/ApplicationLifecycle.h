#pragma once

namespace engine {

// Whether the application is in the background and whether it has the input focus, as the
// window (minimised or hidden, focus lost or regained), the phone's system (background,
// foreground) or an input script reports it. Every change reaches the behaviours of the active
// scene once (Behaviour::OnApplicationPause / OnApplicationFocus); a report of the state the
// application is already in is not passed on.
class ApplicationLifecycle {
public:
    // Leaving for the background: the focus goes first, then the application pauses, as on phones.
    static void EnterBackground();
    // Back in the foreground: the application resumes first, then the focus returns.
    static void EnterForeground();
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    static bool paused();
    static bool focused();
    // Running and focused again, telling nobody (a new platform loop, tests).
    static void Reset();
};

}  // namespace engine
