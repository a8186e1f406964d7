/*
 * Checks how a profiler splits a frame's time among phases. The tests open a frame, enter phases
 * through scoped objects, burn a known amount of thread CPU time and read the result once the
 * frame has ended. The profiler is process-wide state, so the fixture switches it on before each
 * test and off afterwards, and the last result stays until another profiled frame ends. Phase
 * times are checked as lower bounds, while clock reads and the sum of the phases must match
 * exactly.
 */
#include "engine/runtime/FrameProfiler.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using engine::FramePhase;
using engine::FrameProfiler;

std::int64_t ThreadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Keeps the thread busy until its own clock has moved on by nanos: a lower bound, whatever the load.
void Spin(std::int64_t nanos) {
    // The target is a point on the thread's own clock, so time in which the thread is not
    // scheduled does not count towards it.
    std::int64_t until = ThreadCpuNanos() + nanos;
    volatile std::uint64_t sink = 0;
    while (ThreadCpuNanos() < until)
        sink = sink + 1;
}

constexpr std::int64_t kMillisecond = 1'000'000;

class FrameProfilerTest : public ::testing::Test {
protected:
    void SetUp() override { FrameProfiler::SetEnabled(true); }
    void TearDown() override { FrameProfiler::SetEnabled(false); }
};

// Physics runs on both sides of Recorders and must collect 2 + 2 = 4 ms; the 1 ms after the block
// belongs to no scope and falls to Other.
TEST_F(FrameProfilerTest, NestedPhasesChargeTheirOwnTimeAndHandBack) {
    FrameProfiler::BeginFrame();
    {
        FrameProfiler::Scope physics(FramePhase::Physics);
        Spin(2 * kMillisecond);
        {
            FrameProfiler::Scope recorders(FramePhase::Recorders);
            Spin(3 * kMillisecond);
        }
        Spin(2 * kMillisecond);
    }
    Spin(kMillisecond);
    FrameProfiler::EndFrame();

    const engine::FrameTimes& frame = FrameProfiler::lastFrame();
    EXPECT_GE(frame[FramePhase::Physics], 4 * kMillisecond);
    EXPECT_GE(frame[FramePhase::Recorders], 3 * kMillisecond);
    EXPECT_GE(frame[FramePhase::Other], kMillisecond);
    EXPECT_EQ(frame[FramePhase::Render], 0);
    // Equality with the total shows that no time is counted in two phases or lost at a switch.
    EXPECT_EQ(std::accumulate(frame.phases.begin(), frame.phases.end(), std::int64_t{0}), frame.total);
    // -1 marks a frame in which no level was asked for; 0 would read as an instant load.
    EXPECT_EQ(frame.levelLoad, -1);
}

TEST_F(FrameProfilerTest, APhaseInsideItselfReadsNoClock) {
    FrameProfiler::BeginFrame();
    {
        FrameProfiler::Scope outer(FramePhase::Physics);
        FrameProfiler::Scope inner(FramePhase::Physics);
    }
    FrameProfiler::EndFrame();
    // Frame start, entering physics, leaving it, frame end.
    EXPECT_EQ(FrameProfiler::lastFrame().clockReads, 4);
}

TEST_F(FrameProfilerTest, ALevelAskedForReportsItsLoadAtTheFrameEndOnly) {
    FrameProfiler::BeginFrame();
    Spin(kMillisecond);
    // The load runs from this mark to EndFrame, so the first millisecond counts only towards the
    // total: at least 2 ms of load in a frame of at least 3 ms.
    FrameProfiler::MarkLevelRequested();
    Spin(2 * kMillisecond);
    FrameProfiler::EndFrame();
    EXPECT_GE(FrameProfiler::lastFrame().levelLoad, 2 * kMillisecond);
    EXPECT_LT(FrameProfiler::lastFrame().levelLoad, FrameProfiler::lastFrame().total);

    FrameProfiler::BeginFrame();
    FrameProfiler::EndFrame();
    EXPECT_EQ(FrameProfiler::lastFrame().levelLoad, -1);
}

TEST_F(FrameProfilerTest, OffOrOutsideAFrameItReadsNothing) {
    {
        FrameProfiler::Scope outside(FramePhase::Ik);  // before any frame: ignored
    }
    FrameProfiler::BeginFrame();
    FrameProfiler::EndFrame();
    // Just the start and the end of the frame read the clock; the scope opened before it left no
    // trace.
    EXPECT_EQ(FrameProfiler::lastFrame().clockReads, 2);

    FrameProfiler::SetEnabled(false);
    FrameProfiler::BeginFrame();
    {
        FrameProfiler::Scope ignored(FramePhase::Ik);
        FrameProfiler::MarkLevelRequested();
    }
    FrameProfiler::EndFrame();
    EXPECT_EQ(FrameProfiler::lastFrame().clockReads, 2);  // still the last profiled frame
}

TEST_F(FrameProfilerTest, ScopesDeeperThanTheStackStayBalanced) {
    FrameProfiler::BeginFrame();
    {
        std::vector<std::unique_ptr<FrameProfiler::Scope>> scopes;
        // Neighbouring scopes alternate between two phases, so none of the 40 can be passed over
        // as a repeat of the one around it.
        for (int i = 0; i < 40; ++i)
            scopes.push_back(std::make_unique<FrameProfiler::Scope>(i % 2 ? FramePhase::Ik : FramePhase::Ui));
        // Scopes must end in the reverse order of their start. A vector's own destructor does not
        // promise that order, so they are popped one at a time.
        while (!scopes.empty())
            scopes.pop_back();
        Spin(kMillisecond);
    }
    FrameProfiler::EndFrame();
    const engine::FrameTimes& frame = FrameProfiler::lastFrame();
    EXPECT_GE(frame[FramePhase::Other], kMillisecond);  // back in the frame's own phase
    EXPECT_EQ(std::accumulate(frame.phases.begin(), frame.phases.end(), std::int64_t{0}), frame.total);
}

}  // namespace
