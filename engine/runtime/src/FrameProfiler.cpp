#include "engine/runtime/FrameProfiler.h"

#include <time.h>

namespace engine {
namespace {

// Deep enough for a frame loop phase, a behaviour and a facility it calls.
constexpr int kMaxDepth = 16;

struct Frame {
    FrameTimes times;
    FramePhase running = FramePhase::Other;
    std::int64_t since = 0;  // when the running phase last took over
    std::int64_t started = 0;
    std::int64_t levelAsked = -1;
    std::array<FramePhase, kMaxDepth> outer{};
    int depth = 0;
    int overflow = 0;  // scopes deeper than the stack keeps, charged to the phase they are in
};

Frame frame;

std::int64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    ++frame.times.clockReads;
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Gives the time since the last boundary to the phase that ran, and returns the boundary's time.
std::int64_t ChargeRunning() {
    std::int64_t now = ThreadCpuNanos();
    frame.times.phases[static_cast<int>(frame.running)] += now - frame.since;
    frame.since = now;
    return now;
}

}  // namespace

FrameTimes FrameProfiler::last_;

const char* FramePhaseName(FramePhase phase) {
    static constexpr std::array<const char*, kFramePhaseCount> kNames = {
        "physics", "animation", "ik", "timeline", "recorders", "cameras", "ui", "render", "other"};
    return kNames[static_cast<int>(phase)];
}

void FrameProfiler::SetEnabled(bool enabled) {
    enabled_ = enabled;
    inFrame_ = false;
    frame = Frame{};
}

void FrameProfiler::BeginFrame() {
    if (!enabled_)
        return;
    frame.times = FrameTimes{};
    frame.running = FramePhase::Other;
    frame.depth = frame.overflow = 0;
    frame.started = frame.since = ThreadCpuNanos();
    inFrame_ = true;
}

void FrameProfiler::EndFrame() {
    if (!enabled_ || !inFrame_)
        return;
    std::int64_t now = ChargeRunning();
    frame.times.total = now - frame.started;
    if (frame.levelAsked >= 0)
        frame.times.levelLoad = now - frame.levelAsked;
    frame.levelAsked = -1;
    inFrame_ = false;
    last_ = frame.times;
}

void FrameProfiler::MarkLevelRequested() {
    if (enabled_ && inFrame_)
        frame.levelAsked = ThreadCpuNanos();
}

void FrameProfiler::Enter(FramePhase phase) {
    if (frame.depth == kMaxDepth) {
        ++frame.overflow;
        return;
    }
    // A phase nested in itself changes nothing and needs no clock read.
    if (phase != frame.running)
        ChargeRunning();
    frame.outer[frame.depth++] = frame.running;
    frame.running = phase;
}

void FrameProfiler::Leave() {
    if (frame.overflow > 0) {
        --frame.overflow;
        return;
    }
    if (frame.depth == 0)
        return;
    FramePhase outer = frame.outer[--frame.depth];
    if (outer != frame.running)
        ChargeRunning();
    frame.running = outer;
}

}  // namespace engine
