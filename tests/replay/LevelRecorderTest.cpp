/*
 * Drives a level recorder by hand: tests set the delta time and time scale, call the recorder's
 * late update and read back what it stored or replayed. The first two suites pin down the interval
 * search and the factor inside an interval, which explain the indices and time scales expected
 * later. After Record the late update adds samples; after StartReplay it advances a clock and
 * writes Time::timeScale. One test runs the frame loop, where that written scale shapes the next
 * step.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RecorderFixture.h"
#include "replay/LevelRecorder.h"
#include "replay/SampleSearch.h"

namespace {

// One search: the clock `value` is looked up in ascending `times`, starting at `minIndex`. The
// expected i satisfies times[i] <= value < times[i + 1], or is minIndex when no interval from
// there on holds the clock.
struct SearchCase {
    std::string name;
    std::vector<float> times;
    float value;
    int minIndex;
    int expected;
};

// Cases print as their names.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SampleSearchTest, FindsTheIntervalThatHoldsTheClock) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(SampleSearch::TimeIndex(c.times, c.value, c.minIndex), c.expected);
}

const std::vector<float> kTimes = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

// An interval excludes its end, which settles the edge rows. With samples 0.1, 0.2, 0.2, 0.3 and
// the clock at 0.2, interval 1 has no length and is passed over, giving 2. A clock on the last
// sample opens no interval, so the start index comes back.
INSTANTIATE_TEST_SUITE_P(
    Recorders, SampleSearchTest,
    ::testing::Values(SearchCase{"BeforeTheFirstSample", kTimes, 0.05f, 0, 0},
                      SearchCase{"BeforeTheStartSample", kTimes, 0.15f, 2, 2},
                      SearchCase{"InsideAnInterval", kTimes, 0.25f, 0, 1},
                      SearchCase{"OnTheFirstSample", kTimes, 0.1f, 0, 0},
                      SearchCase{"OnALaterSampleBeginsItsInterval", kTimes, 0.3f, 0, 2},
                      SearchCase{"OnTheStartSample", kTimes, 0.4f, 3, 3},
                      SearchCase{"SeveralSamplesPassed", kTimes, 0.45f, 1, 3},
                      SearchCase{"NeverBackwards", kTimes, 0.25f, 3, 3},
                      SearchCase{"OnTheLastSampleKeepsTheIndex", kTimes, 0.5f, 1, 1},
                      SearchCase{"PastTheEndKeepsTheIndex", kTimes, 0.9f, 2, 2},
                      SearchCase{"EqualTimesHoldNoClock", {0.1f, 0.2f, 0.2f, 0.3f}, 0.2f, 0, 2}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// The first two lines work out as 0.1 / 0.2 = 0.5 and 0.3 / 0.2 = 1.5. Equal ends would divide by
// zero, so the factor is 1 there, which picks the later sample.
TEST(SampleFactorTest, IsTheShareOfTheIntervalAndFiniteForAnIntervalWithoutTime) {
    EXPECT_FLOAT_EQ(SampleSearch::Factor(0.1f, 0.3f, 0.2f), 0.5f);
    EXPECT_FLOAT_EQ(SampleSearch::Factor(0.1f, 0.3f, 0.4f), 1.5f);  // the callers clamp
    EXPECT_FLOAT_EQ(SampleSearch::Factor(0.2f, 0.2f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(SampleSearch::Factor(0.2f, 0.2f, 0.25f), 1.0f);
}

class LevelRecorderTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        recorder = GameObject::Create("Level")->AddComponent<LevelRecorder>();
        data->level->replayMinTimeScale = 0.25f;
    }
    // One recorded frame of deltaTime seconds of game time, played at timeScale.
    void RecordFrame(float deltaTime, float timeScale = 1.0f) {
        // deltaTime is written directly, so it is already game time; timeScale is only a value to
        // record and does not multiply it.
        Time::timeScale = timeScale;
        Time::deltaTime = deltaTime;
        recorder->ManualLateUpdate(*data);
    }
    void ReplayFrame(float deltaTime) {
        Time::deltaTime = deltaTime;
        recorder->ManualLateUpdate(*data);
    }

    LevelRecorder* recorder = nullptr;
};

TEST_F(LevelRecorderTest, RecordsClockTimeScaleAndTheLastAttackOfEveryFrame) {
    auto first = std::make_shared<AttackData>();
    auto second = std::make_shared<AttackData>();
    auto third = std::make_shared<AttackData>();
    recorder->Record();
    // Both attacks fall into one frame, so `second` is kept; the next frame has none and must
    // store null, not the earlier attack.
    recorder->AttackEnemy(first);
    recorder->AttackEnemy(second);
    RecordFrame(0.016f, 1.0f);
    RecordFrame(0.008f, 0.5f);
    recorder->AttackEnemy(third);
    RecordFrame(0.0f, 0.5f);  // a frame with no elapsed time still gets its entry

    // The expected clock repeats the recorder's own float additions, so exact equality holds where
    // a rounded 0.024f might not.
    EXPECT_EQ(recorder->times(), (std::vector<float>{0.016f, 0.016f + 0.008f, 0.016f + 0.008f}));
    EXPECT_EQ(recorder->timeScales(), (std::vector<float>{1.0f, 0.5f, 0.5f}));
    ASSERT_EQ(recorder->attacks().size(), 3u);
    EXPECT_EQ(recorder->attacks()[0], second);
    EXPECT_EQ(recorder->attacks()[1], nullptr);
    EXPECT_EQ(recorder->attacks()[2], third);

    // A new recording starts from nothing and keeps the lists' room.
    recorder->Record();
    EXPECT_TRUE(recorder->times().empty());
    EXPECT_TRUE(recorder->attacks().empty());
    RecordFrame(0.01f);
    EXPECT_EQ(recorder->times(), std::vector<float>{0.01f});
    EXPECT_GE(recorder->times().capacity(), static_cast<size_t>(LevelRecorder::_capacity));
}

TEST_F(LevelRecorderTest, AMinuteOfFramesRecordsIntoTheListsItWasCreatedWith) {
    recorder->Record();
    // Taken after Record: a vector that reallocates moves its data, so unchanged addresses at the
    // end mean no frame outgrew the reserved room.
    const float* times = recorder->times().data();
    const float* timeScales = recorder->timeScales().data();
    const auto* attacks = recorder->attacks().data();
    for (int frame = 0; frame < LevelRecorder::_capacity; ++frame)
        RecordFrame(1.0f / 60.0f);
    EXPECT_EQ(recorder->times().size(), static_cast<size_t>(LevelRecorder::_capacity));
    EXPECT_EQ(recorder->times().data(), times);
    EXPECT_EQ(recorder->timeScales().data(), timeScales);
    EXPECT_EQ(recorder->attacks().data(), attacks);
    // A longer level grows the lists instead of losing frames.
    RecordFrame(1.0f / 60.0f);
    EXPECT_EQ(recorder->times().size(), static_cast<size_t>(LevelRecorder::_capacity) + 1);
}

TEST_F(LevelRecorderTest, ReplayOfFewerThanTwoFramesLeavesTheTimeScaleAlone) {
    for (int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        recorder->Record();
        for (int i = 0; i < frames; ++i)
            RecordFrame(0.1f, 0.5f);
        // Differs from the recorded 0.5 and the floor 0.25, so a replay that wrote either would
        // show.
        Time::timeScale = 0.7f;
        recorder->StartReplay();
        ReplayFrame(0.1f);
        EXPECT_FLOAT_EQ(Time::timeScale, 0.7f);
        EXPECT_EQ(recorder->timeIndex(), 0);
        EXPECT_EQ(recorder->endTimeIndex(), 0);
        EXPECT_EQ(recorder->normalizedTime(), 0.0f);  // nothing plays, so nothing ends
    }
}

TEST_F(LevelRecorderTest, ReplayInterpolatesTheTimeScaleAboveTheFloor) {
    recorder->Record();
    RecordFrame(0.1f, 0.001f);
    RecordFrame(0.1f, 0.5f);
    RecordFrame(0.1f, 1.0f);
    RecordFrame(0.1f, 1.0f);

    recorder->StartReplay();
    EXPECT_FALSE(recorder->recording());
    EXPECT_TRUE(recorder->playing());
    struct Step {
        float deltaTime;
        int timeIndex;
        float timeScale;
    };
    // The clock reads 0.1, 0.25, 0.35 and 0.45 against samples at 0.1 to 0.4. At 0.25 the factor
    // is 0.5, giving 0.5 + 0.5 * (1 - 0.5) = 0.75. At 0.45 index 2 stays and the factor 1.5 is cut
    // to 1.
    const Step steps[] = {
        {0.1f, 0, 0.25f},   // the recorded 0.001 replays at the floor
        {0.15f, 1, 0.75f},  // halfway from 0.5 to 1
        {0.1f, 2, 1.0f},    // a recorded 1 stays 1
        {0.1f, 2, 1.0f},    // past the end: the factor clamps onto the last sample
    };
    for (const Step& step : steps) {
        ReplayFrame(step.deltaTime);
        EXPECT_EQ(recorder->timeIndex(), step.timeIndex);
        EXPECT_NEAR(Time::timeScale, step.timeScale, 1e-5f);
    }
    EXPECT_GE(recorder->normalizedTime(), 1.0f);
}

TEST_F(LevelRecorderTest, AFrameThatPassesSeveralSamplesReportsTheirRange) {
    recorder->Record();
    for (int frame = 0; frame < 10; ++frame)
        RecordFrame(0.1f);  // samples at 0.1, 0.2, ... 1.0

    recorder->StartReplay();
    // Clock 0.65 lies between samples 5 (0.6) and 6 (0.7); the next step reaches 0.85, in interval
    // 7. Each range starts where the previous one ended, so skipped samples can still be found.
    ReplayFrame(0.65f);
    EXPECT_EQ(recorder->startTimeIndex(), 0);
    EXPECT_EQ(recorder->endTimeIndex(), 5);
    ReplayFrame(0.2f);
    EXPECT_EQ(recorder->startTimeIndex(), 5);
    EXPECT_EQ(recorder->endTimeIndex(), 7);
    ReplayFrame(0.01f);
    EXPECT_EQ(recorder->startTimeIndex(), 7);
    EXPECT_EQ(recorder->endTimeIndex(), 7);
}

TEST_F(LevelRecorderTest, AtTheRecordedFrameTimeTheReplayStepsThroughEveryFrame) {
    constexpr int kFrames = 120;
    constexpr float kFrameTime = 1.0f / 60.0f;
    recorder->Record();
    for (int frame = 0; frame < kFrames; ++frame)
        RecordFrame(kFrameTime);

    recorder->StartReplay();
    // Recording and replay add the same float steps, so at replayed frame k the clock equals
    // sample k exactly and opens interval k. The last sample opens none, which is why the loop
    // stops one frame short.
    for (int frame = 0; frame < kFrames - 1; ++frame) {
        ReplayFrame(kFrameTime);
        ASSERT_EQ(recorder->endTimeIndex(), frame) << "replayed frame " << frame;
        ASSERT_EQ(recorder->startTimeIndex(), frame == 0 ? 0 : frame - 1);
    }
    ReplayFrame(kFrameTime);
    EXPECT_FLOAT_EQ(recorder->normalizedTime(), 1.0f);
}

TEST_F(LevelRecorderTest, RecordedSlowMotionReplaysAtTheFloorThroughTheFrameLoop) {
    // A second of play, fifty seconds of posing at 1/1200, a second of play: stepped by the frame
    // loop, so the time scale the recorder sets shapes the next frame's delta time.
    constexpr float kFrameTime = 1.0f / 60.0f;
    const struct {
        int frames;
        float timeScale;
    } stretches[] = {{60, 1.0f}, {3000, 1.0f / 1200.0f}, {60, 1.0f}};
    recorder->Record();
    for (const auto& stretch : stretches) {
        Time::timeScale = stretch.timeScale;
        for (int i = 0; i < stretch.frames; ++i) {
            loop.RunFrame(kFrameTime);
            recorder->ManualLateUpdate(*data);
        }
    }
    // Every frame of play is a frame of its own; the posing (1/24 s of game time) keeps one every
    // 1/480 s of game time, 21 instead of 3000.
    ASSERT_EQ(recorder->times().size(), 60u + 21u + 60u);

    Time::timeScale = 1.0f;
    recorder->StartReplay();
    int frames = 0;
    float slowest = 1.0f;
    // The bound on `frames` makes a replay that never ends fail instead of hang.
    while (recorder->normalizedTime() < 1.0f && frames < 1000) {
        loop.RunFrame(kFrameTime);
        recorder->ManualLateUpdate(*data);
        slowest = std::min(slowest, Time::timeScale);
        ++frames;
    }
    EXPECT_FLOAT_EQ(slowest, 0.25f);
    // The posing (1/24 s of game time) takes about ten frames at the floor instead of fifty
    // seconds.
    EXPECT_GE(frames, 126) << frames;
    // At the floor a frame covers 0.25 / 60 = 1/240 s, so 1/24 s takes 10 frames. With 120 frames
    // of play that makes about 130, and the limits leave four on either side.
    EXPECT_LE(frames, 134) << frames;
}

TEST_F(LevelRecorderTest, StartReplayAgainReplaysTheSameRecordingFromTheStart) {
    recorder->Record();
    const float scales[] = {1.0f, 0.5f, 0.3f, 1.0f};
    for (float scale : scales)
        RecordFrame(0.1f, scale);
    const std::vector<float> recorded = recorder->times();

    auto replayToTheEnd = [&] {
        std::vector<std::pair<int, float>> seen;
        recorder->StartReplay();
        EXPECT_EQ(recorder->time(), 0.0f);
        EXPECT_EQ(recorder->startTimeIndex(), 0);
        EXPECT_EQ(recorder->endTimeIndex(), 0);
        // Five steps of 0.07 reach 0.35 and the sixth 0.42; the limit of 10 only stops a replay
        // that does not end.
        while (seen.size() < 10) {
            ReplayFrame(0.07f);
            seen.emplace_back(recorder->endTimeIndex(), Time::timeScale);
            if (recorder->normalizedTime() >= 1.0f)
                break;
        }
        return seen;
    };
    const auto first = replayToTheEnd();
    const auto second = replayToTheEnd();
    EXPECT_EQ(first.size(), 6u);  // 0.42 s of clock reach the recorded 0.4 s
    // Both runs add the same steps to a clock set back to 0, so a difference could only come from
    // state the first run left behind.
    EXPECT_EQ(first, second);
    EXPECT_EQ(recorder->times(), recorded);
}

}  // namespace
