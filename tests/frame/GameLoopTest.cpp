/*
 * Steps the main scene frame by frame and checks that one frame is enough to end an attempt,
 * update the counters and start the next. Boot returns the scene's MainManager; the tests set
 * flags on its Data and read the result from the log lines, the save file and Data. A first Frame
 * has to start the level before its flags are set, and each new attempt gets a LevelData of its
 * own.
 */
#include "CaseName.h"
#include "GameFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "frame/Data.h"
#include "frame/MainManager.h"
#include "level/Level.h"

namespace {

// The real main scene from content/, stepped frame by frame.
class GameLoopTest : public GameTest {
protected:
    // Initialization runs while the prefab is instantiated, so the returned manager already has
    // its data, but no level has started.
    MainManager* Boot() {
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        EXPECT_TRUE(prefab);
        return engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
    }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }
};

TEST_F(GameLoopTest, StartsTheFirstLevelDuringTheFirstUpdate) {
    MainManager* main = Boot();
    EXPECT_TRUE(Logged("[MainManager.CoInitialize]"));
    EXPECT_TRUE(Logged("[GameManager.CoInitialize]"));
    EXPECT_FALSE(Logged("[MainManager.CoStartGame]")) << "no level logic in the frame of the enable call";
    ASSERT_NE(main->data(), nullptr);
    // Stays set from Boot until the first update, which starts the game and clears it.
    EXPECT_TRUE(main->data()->process->initialize);
    Frame();
    EXPECT_FALSE(main->data()->process->initialize);
    EXPECT_TRUE(Logged("[MainManager.CoStartGame]"));
    EXPECT_TRUE(Logged("[GameManager.CoStartLevel] Level:0"));
    EXPECT_TRUE(main->data()->level->root);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(GameLoopTest, AClearAdvancesTheCountersAndTheNextAttemptStarts) {
    MainManager* main = Boot();
    Frame();
    // The reference stays usable across attempts; data.level is what gets replaced, so it is read
    // anew each time.
    Data& data = *main->data();
    data.level->cleared = true;
    // With both flags set, a fail would keep the counters at 0, so the 1s below prove the order.
    data.level->failed = true;  // cleared wins
    Frame();
    EXPECT_EQ(data.user->level, 1);
    EXPECT_EQ(data.user->totalLevel, 1);
    EXPECT_EQ(ReadSave(),
              "{\"level\":1,\"totalLevel\":1,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
    EXPECT_TRUE(Logged("[GameManager.CoStartLevel] Level:1"));
    EXPECT_TRUE(data.level->loop()) << "a fresh LevelData for the next attempt";
}

TEST_F(GameLoopTest, FailAndRetryKeepTheCountersAndReplayTheSameLevel) {
    MainManager* main = Boot();
    Frame();
    Data& data = *main->data();
    data.level->retry = true;
    Frame();
    // This is the LevelData of the second attempt, as the retry has replaced the first. The
    // initial start, the retry and the fail make the three starts counted below.
    data.level->failed = true;
    Frame();
    EXPECT_EQ(data.user->level, 0);
    EXPECT_EQ(data.user->totalLevel, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[GameManager.CoStartLevel] Level:0"), 3);
}

// `shown` is the number of displays expected after one cleared level.
struct InterstitialCase {
    bool inEditor;
    int shown;
};
class InterstitialAfterALevel : public GameLoopTest,
                                public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialAfterALevel, ComesAfterTheCountersAdvancedAndNeverInTheEditor) {
    const std::string shownLine = "[GameManager.CoStartLevel] インステを表示します";
    std::vector<std::string> savesWhenShown;
    // Takes the save as it is when the line is logged, so a display ahead of the counters would be
    // caught. It is subscribed before Boot and removed before the locals it refers to go out of
    // scope.
    int id = Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
        if (line == shownLine)
            savesWhenShown.push_back(ReadSave());
    });
    MainManager* main = Boot();
    Frame();
    Data& data = *main->data();
    data.game->inEditor = GetParam().inEditor;
    // The last interstitial ended long ago, so one is due.
    data.game->ad = std::make_shared<AdData>(AdData::Clock::now() - std::chrono::hours(1));
    data.level->cleared = true;
    Frame();
    Log::Unsubscribe(id);
    // Stops the test on a wrong count, before the first element is read.
    ASSERT_EQ(static_cast<int>(savesWhenShown.size()), GetParam().shown);
    if (GetParam().shown > 0) {
        EXPECT_EQ(savesWhenShown[0],
                  "{\"level\":1,\"totalLevel\":1,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
        EXPECT_FALSE(data.game->ad->RequestInterstitial()) << "showing restarts the pacing interval";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialAfterALevel,
                         ::testing::Values(InterstitialCase{false, 1}, InterstitialCase{true, 0}),
                         [](const auto& info) {
                             return CaseName(info.param.inEditor ? "InTheEditor" : "InPlay");
                         });

}  // namespace
