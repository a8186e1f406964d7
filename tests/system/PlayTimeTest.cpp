// Play time and level times: real time without ads on screen, without stalls beyond the engine's
// maximum step, and without the time the application spends in the background.
#include "SystemFixture.h"
#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/InputScript.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/system/SaveData.h"

namespace {

using PlayTimeTest = SystemTest;
using Pelto::HyperCasual::SystemService;

TEST_F(PlayTimeTest, GrowsByUnscaledTimeButNotWhileAnAdPlaysAndAStallCountsAsOneMaximumStep) {
    SystemService* service = StartService();
    Time::timeScale = 0.05f;  // the game's slow motion does not slow play time
    RunFrames(60);
    EXPECT_NEAR(service->saveData()->totalPlayTime, 1.0, 1e-4);

    adService->Playing = true;
    RunFrames(120);
    EXPECT_NEAR(service->saveData()->totalPlayTime, 1.0, 1e-4) << "an ad on screen stops the count";
    adService->Playing = false;

    RunFrames(1, 5.0f);
    EXPECT_NEAR(service->saveData()->totalPlayTime, 1.0 + Time::maximumDeltaTime, 1e-4);
}

// What the record on disk holds after the given moment: the play time counted up to it, not the
// value of the last time something else happened to save the record.
struct SaveMoment {
    const char* name;
    void (*happen)(Pelto::HyperCasual::SystemService& service, engine::Scene& scene);
};
class PlayTimeSaved : public SystemTest, public ::testing::WithParamInterface<SaveMoment> {};

TEST_P(PlayTimeSaved, TheStoredRecordHoldsThePlayTimeCountedSoFar) {
    SystemService* service = StartService();
    service->OnLevelStart();
    RunFrames(150);
    double counted = service->saveData()->totalPlayTime;
    ASSERT_NEAR(counted, 2.5, 1e-3);
    GetParam().happen(*service, scene);
    engine::AsyncFileWriter::Shared()->WaitIdle();
    engine::PlayerPrefs::Reload();
    auto stored = SystemService::SaveData::FromJson(StoredRecord());
    ASSERT_TRUE(stored) << StoredRecord();
    EXPECT_NEAR(stored->totalPlayTime, counted, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PlayTimeSaved,
    ::testing::Values(SaveMoment{"LevelEnd", [](SystemService& s, engine::Scene&) { s.OnLevelEnd(); }},
                      SaveMoment{"LevelFail", [](SystemService& s, engine::Scene&) { s.OnLevelFail(); }},
                      SaveMoment{"Pause",
                                 [](SystemService&, engine::Scene&) {
                                     engine::ApplicationLifecycle::SetPaused(true);
                                     engine::ApplicationLifecycle::Reset();
                                 }},
                      SaveMoment{"Quit", [](SystemService&, engine::Scene& scene) { scene.Clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the ad network (here: an SDK that never comes up) analytics start after a few seconds
// of real time, and the events added meanwhile are stored then.
TEST_F(PlayTimeTest, AnalyticsStartWithinAFewSecondsWhenTheAdNetworkDoesNotComeUp) {
    engine::sdk::MaxSdk::Reset();
    SystemService* service = StartService();
    RunFrames(30);
    service->OnLevelStart();
    RunFrames(60);
    EXPECT_EQ(service->Firebase()->queuedEventCount(), 1u) << "held while the ad network may yet come";
    RunFrames(static_cast<int>(SystemService::kAdStartPatience * 60) - 80);
    EXPECT_TRUE(service->Firebase()->AnalyticsReady());
    RunFrames(2);
    auto records = Recorded();
    EXPECT_TRUE(FindEvent(records, "app_open"));
    EXPECT_TRUE(FindEvent(records, "level_start"));
}

// The level's analytics, read from the store: start, then end or fail, with their parameters.
TEST_F(PlayTimeTest, LevelEndAndFailReportTheirTimesFramesAndPlayTime) {
    SystemService* service = StartService();
    RunFrames(3);
    service->OnLevelStart();
    RunFrames(120);  // two seconds at 60 frames a second
    service->OnLevelEnd();
    service->OnLevelStart();
    RunFrames(30, 1.0f / 30.0f);
    service->OnLevelFail();
    RunFrames(1);

    auto records = Recorded();
    std::vector<std::string> names;
    for (const auto& event : records.events)
        names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"app_open", "level_start", "level_end", "level_start",
                                               "zp_level_fail"}));
    const auto& end = records.events[2];
    ASSERT_EQ(end.parameters.size(), 3u);
    EXPECT_EQ(end.parameters[0].name, "level_time");
    EXPECT_EQ(end.parameters[1].name, "avg_frame_time");
    EXPECT_EQ(end.parameters[2].name, "total_play_time");
    EXPECT_NEAR(DoubleParameter(end, "level_time"), 2.0, 1e-3);
    EXPECT_NEAR(DoubleParameter(end, "avg_frame_time"), 1.0 / 60.0, 1e-5) << "seconds per frame";
    EXPECT_NEAR(DoubleParameter(records.events[1], "total_play_time"), 3.0 / 60.0, 1e-4);
    EXPECT_NEAR(DoubleParameter(end, "total_play_time"), 123.0 / 60.0, 1e-4);
    const auto& fail = records.events[4];
    EXPECT_NEAR(DoubleParameter(fail, "level_time"), 1.0, 1e-3);
    EXPECT_NEAR(DoubleParameter(fail, "avg_frame_time"), 1.0 / 30.0, 1e-5);
    EXPECT_TRUE(LoggedLine("LevelEnd: t=2.000 avgFrameTime=16.67"));
    EXPECT_TRUE(LoggedLine("LevelFail: t=1.000 avgFrameTime=33.33"));
}

// The application goes to the background for a minute in the middle of a level, as a script tells
// the platform; the level's time leaves that minute out.
TEST_F(PlayTimeTest, ALevelTimeExcludesASixtySecondSuspension) {
    SystemService* service = StartService();
    RunFrames(1);
    auto script = engine::InputScript::Parse(
        "frame 30 pause\nframe 31 pause\nframe 32 resume\nframe 40 resume\n", "suspension.txt");
    service->OnLevelStart();
    for (int frame = 0; frame < 60; ++frame) {
        script.Feed();
        if (frame == 30) {
            EXPECT_TRUE(service->inSuspend());
            clock += std::chrono::seconds(60);
        }
        RunFrames(1);
    }
    EXPECT_FALSE(service->inSuspend());
    service->OnLevelEnd();
    RunFrames(1);
    auto records = Recorded();
    const auto* end = FindEvent(records, "level_end");
    ASSERT_NE(end, nullptr);
    // 60 frames of 1/60 s and the minute, less the time from the pause to the resume: the minute
    // and the two frames between them (a second pause and a second resume change nothing).
    EXPECT_NEAR(DoubleParameter(*end, "level_time"), 1.0 - 2.0 / 60.0, 1e-3);
    engine::ApplicationLifecycle::Reset();
}

}  // namespace
