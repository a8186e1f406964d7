// The level's timeline is stepped by hand and holds at its marks.
#include "LevelFixture.h"
#include "engine/timeline/ActivationTrack.h"
#include "engine/timeline/PlayableDirector.h"
#include "level/LevelUtil.h"

namespace {

// Gives the level a director whose timeline has marks on two tracks, added out of time order, so
// the reading has to merge, filter and sort them.
class LevelTimeline : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        auto timeline = std::make_shared<engine::TimelineAsset>();
        auto& signals = timeline->AddTrack<engine::SignalTrack>("Signals");
        signals.AddMarker({2.0, "Signal_LeftHand"});
        signals.AddMarker({1.0, "Signal_Body"});
        signals.AddMarker({3.0, "Signal_ClearLevel"});
        // Markers on any track count; unknown signals do not.
        auto& other = timeline->AddTrack<engine::ActivationTrack>("Props");
        other.AddMarker({0.5, "Signal_Unrelated"});
        other.AddMarker({2.5, "Signal_RightLeg"});
        GameObject* object = GameObject::Create("Level", &scene);
        director = object->AddComponent<engine::PlayableDirector>();
        director->SetPlayableAsset(timeline);
        level().playableDirector = director;
    }
    // One frame of `delta` seconds of game time from timeline time `from`.
    float Step(float from, float delta) {
        // The start time is set on every call, so a step does not depend on where an earlier one
        // ended.
        director->SetTime(from);
        Time::deltaTime = delta;
        LevelUtil::UpdatePlayableDirector(*data);
        return static_cast<float>(director->time());
    }

    // Belongs to the level object in the scene; the level data is given the same pointer.
    engine::PlayableDirector* director = nullptr;
};

TEST_F(LevelTimeline, ReadsTheSetIkMarksInTimeOrderAndTheClearMark) {
    LevelUtil::ReadTimelineMarks(*data);
    // The marks at 1, 2 and 2.5 come from both tracks and are sorted together. The unrelated one
    // at 0.5 is dropped, and the clear mark is kept apart from the list.
    EXPECT_EQ(level().setIkTimes, (std::vector<float>{1.0f, 2.0f, 2.5f}));
    EXPECT_FLOAT_EQ(level().clearTime, 3.0f);
}

struct StepCase {
    const char* name;
    float from;
    float delta;
    // Position of the next mark in the sorted list {1, 2, 2.5}; 3 means that all of them have been
    // passed.
    int setIkTimeIndex;
    bool cleared;
    float expectedTime;
    bool justSetIk;
    bool justClearLevel;
};

// The base fixture takes no parameters, so the parameter interface is mixed in here and the plain
// tests can go on using LevelTimeline.
class LevelTimelineStep : public LevelTimeline, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LevelTimelineStep, StopsOnTheNextMarkOrRunsOn) {
    const StepCase& c = GetParam();
    // The marks have to be read before the step, which compares the time against them.
    LevelUtil::ReadTimelineMarks(*data);
    level().setIkTimeIndex = c.setIkTimeIndex;
    level().cleared = c.cleared;
    EXPECT_FLOAT_EQ(Step(c.from, c.delta), c.expectedTime);
    EXPECT_EQ(level().justSetIk, c.justSetIk);
    EXPECT_EQ(level().justClearLevel, c.justClearLevel);
}

// From 0.99 a step of 0.02 would reach 1.01, past the mark at 1, so the time is cut back to 1. It
// stays there on later frames until the index moves to 1; then the next mark is 2 and the time
// runs on to 1.02. From 2.4 a step of 1 would pass both 2.5 and 3, and the earlier one wins, so
// the clear is not reported in that frame. Once the level is cleared, even the mark at 3 no longer
// holds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTimelineStep,
    ::testing::Values(StepCase{"ClampsOntoTheFirstMark", 0.99f, 0.02f, 0, false, 1.0f, true, false},
                      StepCase{"HoldsOnTheMarkUntilThePhaseOpens", 1.0f, 0.02f, 0, false, 1.0f, true, false},
                      StepCase{"RunsOnOnceTheIndexMoved", 1.0f, 0.02f, 1, false, 1.02f, false, false},
                      StepCase{"RunsFreelyBetweenMarks", 0.5f, 0.1f, 0, false, 0.6f, false, false},
                      StepCase{"PastTheLastMarkOnlyTheClearStops", 2.99f, 0.02f, 3, false, 3.0f, false, true},
                      StepCase{"AFrameOverBothMarksStopsAtTheSetIkMark", 2.4f, 1.0f, 2, false, 2.5f, true,
                               false},
                      StepCase{"AnEndedLevelRunsOnWithoutStops", 2.99f, 0.02f, 3, true, 3.01f, false, false}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(LevelTimeline, ATimelineWithoutMarksNeverStops) {
    // Replaces the timeline from SetUp before the marks are read, so none of its marks reach the
    // level.
    director->SetPlayableAsset(std::make_shared<engine::TimelineAsset>());
    LevelUtil::ReadTimelineMarks(*data);
    EXPECT_TRUE(level().setIkTimes.empty());
    // Without a clear mark the clear time stays 0, met only by a frame that starts there.
    EXPECT_FLOAT_EQ(Step(0.5f, 0.1f), 0.6f);
    EXPECT_FALSE(level().justSetIk || level().justClearLevel);
}

}  // namespace
