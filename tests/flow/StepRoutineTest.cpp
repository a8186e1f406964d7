/*
 * Checks ManualCoroutine, which steps nested routines by hand, and the waits and easings built on
 * it. One MoveNext runs until a routine yields nullptr or all are finished, and answers whether
 * work remains. The timed routines read the static Time, so the tests set its deltas themselves
 * instead of running a frame loop, and SetUp resets it between tests.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "state/EaseUtil.h"
#include "state/ManualCoroutine.h"

namespace {

class StepRoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    // Sets both clocks to the same step. The values stay until they are changed, so each later
    // MoveNext sees the same dt.
    static void Frame(float dt) {
        Time::deltaTime = dt;
        Time::unscaledDeltaTime = dt;
    }
};

// The name is taken by value, so the suspended routine owns its copy. The log is only referenced
// and must outlive the routine.
Routine CoLog(std::vector<std::string>& log, std::string name) {
    log.push_back(name);
    co_return;
}

Routine CoChain(std::vector<std::string>& log) {
    log.push_back("a");
    co_yield CoLog(log, "b");
    co_yield CoLog(log, "c");
    co_yield 42;  // a plain value does not wait
    log.push_back("d");
    // The only stop in this routine: what stands above runs in the first MoveNext, the rest in the
    // second, which then answers false.
    co_yield nullptr;
    log.push_back("e");
}

TEST_F(StepRoutineTest, NestedRoutinesRunDepthFirstWithinOneCall) {
    std::vector<std::string> log;
    ManualCoroutine coroutine(CoChain(log), false);
    EXPECT_TRUE(log.empty()) << "a routine does nothing until first advanced";
    EXPECT_TRUE(coroutine.MoveNext());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(coroutine.MoveNext());
    EXPECT_EQ(log.back(), "e");
    EXPECT_FALSE(coroutine.MoveNext()) << "an empty stack keeps answering false";
}

// An empty Routine has nothing to resume, so MoveNext must answer false, and do so again when
// asked twice.
TEST_F(StepRoutineTest, ANullRoutineStallsTheStack) {
    ManualCoroutine coroutine(Routine(), true);
    EXPECT_FALSE(coroutine.MoveNext());
    EXPECT_FALSE(coroutine.MoveNext());
}

// Yields `frames` times but counts once more after the last yield, so 5 frames give 6 steps.
Routine CoCountSteps(int& steps, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++steps;
        co_yield nullptr;
    }
    ++steps;
}

TEST_F(StepRoutineTest, WaitAllAdvancesEachRoutineTwiceInItsFirstFrame) {
    int a = 0, b = 0;
    // The first call takes a to 2 and finishes b, which has only 2 steps. After that a gains one
    // step a call: 3, 4 and 5 still answer true, and the call that reaches 6 answers false, hence
    // 4 frames.
    ManualCoroutine coroutine(ManualCoroutine::CoWaitAll(CoCountSteps(a, 5), CoCountSteps(b, 1)), false);
    EXPECT_TRUE(coroutine.MoveNext());
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2) << "b finished within the first frame";
    int frames = 1;
    while (coroutine.MoveNext())
        ++frames;
    EXPECT_EQ(a, 6);
    EXPECT_EQ(frames, 4);
}

// Covers both overloads: with nothing to wait for, the very first call must already answer false.
TEST_F(StepRoutineTest, WaitAllOverNothingFinishesWithoutWaiting) {
    ManualCoroutine coroutine(ManualCoroutine::CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>>{}),
                              false);
    EXPECT_FALSE(coroutine.MoveNext());
    ManualCoroutine empty(ManualCoroutine::CoWaitAll(std::vector<Routine>{}), false);
    EXPECT_FALSE(empty.MoveNext());
}

struct WaitCase {
    float duration;
    float delta;
    int yields;
};

class CoWaitTiming : public StepRoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(CoWaitTiming, YieldsUntilTheTimeExceedsTheDuration) {
    Frame(GetParam().delta);
    ManualCoroutine coroutine(ManualCoroutine::CoWait(GetParam().duration), false);
    int yields = 0;
    while (coroutine.MoveNext())
        ++yields;
    EXPECT_EQ(yields, GetParam().yields);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoWaitTiming,
                         ::testing::Values(WaitCase{0.0f, 0.016f, 1}, WaitCase{1.0f, 0.5f, 3},
                                           WaitCase{0.1f, 0.1f, 2}),
                         [](const auto& info) {
                             return CaseName("wait", info.param.duration, "by", info.param.delta);
                         });

TEST_F(StepRoutineTest, CoWaitUsesScaledOrRealTime) {
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.5f;
    ManualCoroutine scaled(ManualCoroutine::CoWait(0.5f, false), false);
    ManualCoroutine real(ManualCoroutine::CoWait(0.5f, true), false);
    int scaledYields = 0, realYields = 0;
    // A true answer adds 1. The real-time wait yields at 0 and 0.5 and is over at 1.0; from then
    // on it answers false and adds nothing.
    for (int i = 0; i < 10; ++i) {
        scaledYields += scaled.MoveNext();
        realYields += real.MoveNext();
    }
    EXPECT_EQ(scaledYields, 10) << "slowed time stretches the wait";
    EXPECT_EQ(realYields, 2);
}

// Progress is the time over the duration, capped at 1: steps of 0.4 s give 0.4, 0.8 and then 1 in
// place of 1.2.
TEST_F(StepRoutineTest, LerpReportsProgressAndEndsWithOne) {
    Frame(0.4f);
    std::vector<float> values;
    ManualCoroutine coroutine(EaseUtil::CoLerp(1.0f, [&](float v) { values.push_back(v); }), false);
    int yields = 0;
    while (coroutine.MoveNext())
        ++yields;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 0.4f);
    EXPECT_FLOAT_EQ(values[1], 0.8f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_EQ(yields, 3);

    values.clear();
    // A zero duration must not divide by zero or wait, yet the callback still gets its final 1.
    ManualCoroutine instant(EaseUtil::CoLerp(0.0f, [&](float v) { values.push_back(v); }), false);
    EXPECT_FALSE(instant.MoveNext());
    EXPECT_EQ(values, std::vector<float>{1.0f});
    ManualCoroutine silent(EaseUtil::CoInCubic(1.0f, nullptr), false);
    EXPECT_TRUE(silent.MoveNext()) << "a null callback still times";
}

TEST_F(StepRoutineTest, EasingCurves) {
    // Half a second on a 1 s easing gives just two values, the one halfway and the end.
    Frame(0.5f);
    struct Curve {
        Routine (*make)(float, EaseUtil::OnUpdate);
        float atHalf;
    };
    // Halfway, the "in" curves give 0.5 cubed = 0.125 and 0.5 to the fifth = 0.03125; the "out"
    // curves give 1 minus those, 0.875 and 0.96875.
    for (Curve curve : {Curve{EaseUtil::CoOutCubic, 0.875f}, Curve{EaseUtil::CoInQuint, 0.03125f},
                        Curve{EaseUtil::CoInCubic, 0.125f}, Curve{EaseUtil::CoOutQuint, 0.96875f}}) {
        std::vector<float> values;
        ManualCoroutine coroutine(curve.make(1.0f, [&](float v) { values.push_back(v); }), false);
        while (coroutine.MoveNext()) {
        }
        ASSERT_EQ(values.size(), 2u);
        EXPECT_FLOAT_EQ(values[0], curve.atHalf);
        EXPECT_FLOAT_EQ(values[1], 1.0f);
    }
}

}  // namespace
