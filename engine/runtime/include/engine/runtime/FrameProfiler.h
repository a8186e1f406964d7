#pragma once

#include <array>
#include <cstdint>

namespace engine {

// What a frame's main-thread time is spent on. Work not inside any of the named phases is Other.
enum class FramePhase : std::uint8_t {
    Physics,
    Animation,
    Ik,
    Timeline,
    Recorders,
    Cameras,
    Ui,
    Render,
    Other
};
inline constexpr int kFramePhaseCount = 9;

// Lower-case names for reports: "physics", "animation", "ik", ...
const char* FramePhaseName(FramePhase phase);

// One frame's main-thread CPU time in nanoseconds, by phase, and in all.
struct FrameTimes {
    std::array<std::int64_t, kFramePhaseCount> phases{};
    std::int64_t total = 0;
    // CPU from the moment a level was asked for to the end of this frame, its first; -1 when no
    // level was asked for in this frame.
    std::int64_t levelLoad = -1;
    // How many times the clock was read for this frame: what the profile itself costs.
    int clockReads = 0;

    std::int64_t operator[](FramePhase phase) const { return phases[static_cast<int>(phase)]; }
};

// Charges the main thread's CPU time (the thread's own clock, so time the scheduler gives to other
// programs never counts) to the phase that is running. Phases nest: a scope inside another charges
// its time to itself and hands back to the outer phase when it ends. Off by default, when every
// hook is a test of one flag; on, each boundary is one clock read and nothing is allocated.
// Main thread only.
class FrameProfiler {
public:
    static void SetEnabled(bool enabled);
    static bool enabled() { return enabled_; }

    // The frame loop opens and closes every frame; between them the running phase is Other.
    static void BeginFrame();
    static void EndFrame();
    // The last frame that ended.
    static const FrameTimes& lastFrame() { return last_; }

    // Marks the moment a new level is asked for; the end of the frame reports the load.
    static void MarkLevelRequested();

    // Times what runs while it lives as phase (and what nested scopes do not claim).
    class Scope {
    public:
        explicit Scope(FramePhase phase) : active_(enabled_ && inFrame_) {
            if (active_)
                Enter(phase);
        }
        ~Scope() {
            if (active_)
                Leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool active_;
    };

private:
    static void Enter(FramePhase phase);
    static void Leave();

    static inline bool enabled_ = false;
    static inline bool inFrame_ = false;
    static FrameTimes last_;
};

}  // namespace engine
