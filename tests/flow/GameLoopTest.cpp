/*
 * Steps the main scene frame by frame and checks how an attempt at a level starts, ends and hands
 * over to the next one. A test calls Boot first, which stores the scene's MainManager, then sets
 * flags on the shared Data, runs frames and reads the outcome from the captured log lines, the
 * save file and Data itself. The cleared, failed and retry flags are set only after a first Frame,
 * because that update is what starts the level. Two parameterized suites use the same loop to
 * check when an interstitial is shown between attempts.
 */
#include <fstream>
#include <functional>

#include "GameFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "engine/timeline/PlayableDirector.h"
#include "flow/MainManager.h"
#include "input/DfButton.h"
#include "level/Level.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

namespace {

// The exact save text after one clear from a fresh start, trailing newline included. It also
// serves as the starting save of a player who has cleared before.
const std::string kClearedSave =
    "{\"level\":1,\"totalLevel\":1,\"drawLineVibration\":false,\"test\":\"Default\"}\n";

// The real main scene and first level from content/, stepped frame by frame at 1/60 s.
class GameLoopTest : public GameTest {
protected:
    // Instantiating the root already runs the initialization routines, so data() can be used as
    // soon as this returns, before any frame.
    MainManager* Boot() {
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        EXPECT_TRUE(prefab);
        main = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
        return main;
    }
    // Valid only after Boot. The level inside is replaced at each new attempt, so go through
    // data() again after a change of level.
    Data& data() { return *main->data(); }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }
    // Runs frames until `done` holds; the number of frames it took, or -1 after maxFrames.
    int RunUntil(const std::function<bool()>& done, int maxFrames) {
        // Counting starts at 1 and the condition is tested after the frame, so one that already
        // holds still costs a frame and gives 1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frame();
            if (done())
                return frame;
        }
        return -1;
    }
    // Compares whole lines, so level 1 is not mixed up with level 10.
    int Attempts(int level) const {
        std::string line = "[GameManager.CoStartLevel] Level:" + std::to_string(level);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    MainManager* main = nullptr;
};

TEST_F(GameLoopTest, StartsAndPreparesTheFirstLevelDuringTheFirstUpdate) {
    Boot();
    EXPECT_TRUE(Logged("[MainManager.CoInitialize]"));
    EXPECT_TRUE(Logged("[GameManager.CoInitialize]"));
    EXPECT_FALSE(Logged("[MainManager.CoStartGame]")) << "no level logic in the frame of the enable call";
    ASSERT_NE(main->data(), nullptr);
    EXPECT_TRUE(data().process->initialize);
    Frame();
    EXPECT_FALSE(data().process->initialize);
    EXPECT_TRUE(Logged("[MainManager.CoStartGame]"));
    EXPECT_TRUE(Logged("[GameManager.CoStartLevel] Level:0"));
    const LevelData& level = *data().level;
    ASSERT_TRUE(level.root);
    EXPECT_TRUE(level.player);
    EXPECT_EQ(level.enemies.size(), 2u);
    EXPECT_EQ(level.setIkTimes.size(), 2u) << "one set-IK mark per grunt";
    EXPECT_GT(level.clearTime, level.setIkTimes.back());
    EXPECT_TRUE(level.levelRecorder) << "replay is on by default";
    EXPECT_EQ(level.playableDirector->timeUpdateMode, engine::DirectorUpdateMode::Manual);
    EXPECT_GT(level.playableDirector->time(), 0.0) << "the timeline moved in the first frame";
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(GameLoopTest, AClearShowsTheClearScreenForTwoSecondsThenAdvancesTheCounters) {
    Boot();
    // Replay is on by default and would hold the cleared level until the next button is clicked,
    // so the wait below would run out.
    data().user->testReplay = false;
    Frame();
    data().level->cleared = true;
    // A fail would leave the counters at 0; the 1s checked below show which flag won.
    data().level->failed = true;  // cleared wins
    // Two seconds are 120 frames of 1/60 s, and the tolerance accepts 120 to 124. A stalled loop
    // gives -1, which falls outside.
    int frames = RunUntil([&] { return Attempts(1) == 1; }, 400);
    // The loop ends in the next frame, then the screen holds 2 s of game time.
    EXPECT_NEAR(frames, 122, 2);
    EXPECT_EQ(data().user->level, 1);
    EXPECT_EQ(data().user->totalLevel, 1);
    EXPECT_EQ(ReadSave(), kClearedSave);
    EXPECT_TRUE(data().level->loop()) << "a fresh LevelData for the next attempt";
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(GameLoopTest, WithReplayOnAClearedLevelReplaysUntilTheNextButton) {
    Boot();
    Frame();
    // Holds on to this attempt's LevelData, so the checks below still look at the cleared level if
    // data().level is replaced.
    std::shared_ptr<LevelData> level = data().level;
    level->cleared = true;
    // The condition never holds, so this simply runs 300 frames, or 5 s, well past the clear
    // screen.
    RunUntil([] { return false; }, 300);
    EXPECT_TRUE(level->replay) << "the replay follows the clear screen";
    EXPECT_EQ(Attempts(1), 0) << "the replay goes on until the player moves on";
    EXPECT_FALSE(level->root->transform()->Find("Cameras/Default")->gameObject()->activeSelf());
    EXPECT_TRUE(level->root->transform()->Find("Cameras/Replay")->gameObject()->activeSelf());
    // Sets the click by hand; the single frame after it must be enough to leave the replay and
    // start level 1.
    data().game->ui->replay()->nextButton()->SetJustClicked(true);
    Frame();
    EXPECT_EQ(Attempts(1), 1);
    EXPECT_EQ(ReadSave(), kClearedSave);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(GameLoopTest, FailAndRetryKeepTheCountersAndReplayTheSameLevel) {
    Boot();
    Frame();
    // A retry shows no end screen, so the second start of level 0 comes in the very next frame.
    data().level->retry = true;
    EXPECT_EQ(RunUntil([&] { return Attempts(0) == 2; }, 5), 1) << "a retry ends the attempt at once";
    // data().level is now the LevelData of the second attempt. Three seconds are 180 frames, and
    // 180 to 184 are accepted.
    data().level->failed = true;
    int frames = RunUntil([&] { return Attempts(0) == 3; }, 400);
    EXPECT_NEAR(frames, 182, 2) << "the fail screen holds 3 s of game time";
    EXPECT_EQ(data().user->level, 0);
    EXPECT_EQ(data().user->totalLevel, 0);
    EXPECT_TRUE(exceptions.empty());
}

struct InterstitialCase {
    const char* name;
    bool inEditor;
    int shown;
};
class InterstitialAfterALevel : public GameLoopTest,
                                public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialAfterALevel, ComesAfterTheCountersAdvancedAndNeverInTheEditor) {
    // The display is observed only through this log line, so the text must match the game's line
    // exactly.
    const std::string shownLine = "[GameManager.CoStartLevel] インステを表示します";
    std::vector<std::string> savesWhenShown;
    // Reads the save at the moment the line is logged, which proves that the counters were on disk
    // before the display and not just by the end. The callback refers to locals of this test, so
    // it is unsubscribed before they go.
    int id = Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
        if (line == shownLine)
            savesWhenShown.push_back(ReadSave());
    });
    Boot();
    data().user->testReplay = false;
    Frame();
    data().game->inEditor = GetParam().inEditor;
    // The last interstitial ended long ago, so one is due.
    data().game->ad = std::make_shared<AdData>(AdData::Clock::now() - std::chrono::hours(1));
    data().level->cleared = true;
    RunUntil([&] { return Attempts(1) == 1; }, 400);
    Log::Unsubscribe(id);
    // Fatal on a mismatch, so that savesWhenShown[0] is not read from an empty vector.
    ASSERT_EQ(static_cast<int>(savesWhenShown.size()), GetParam().shown);
    if (GetParam().shown > 0) {
        EXPECT_EQ(savesWhenShown[0], kClearedSave);
        EXPECT_FALSE(data().game->ad->RequestInterstitial()) << "showing restarts the pacing interval";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialAfterALevel,
                         ::testing::Values(InterstitialCase{"OutsideTheEditor", false, 1},
                                           InterstitialCase{"InTheEditor", true, 0}),
                         [](const ::testing::TestParamInfo<InterstitialCase>& info) {
                             // The case name becomes the end of the test name, where googletest
                             // accepts only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A new player meets no interstitial before clearing a level once, however long ago the last one
// was; a player who has cleared one meets the pacing rule, with the interval of the remote
// configuration (its default here: the configuration has no such key).
struct FirstClearCase {
    const char* name;
    bool clearedBefore;
    int shown;
};
class InterstitialBeforeTheFirstClear : public GameLoopTest,
                                        public ::testing::WithParamInterface<FirstClearCase> {};

TEST_P(InterstitialBeforeTheFirstClear, ANewPlayerMeetsNoneUntilTheFirstClear) {
    // The save has to be on disk before Boot, because the user record is loaded during
    // initialization.
    if (GetParam().clearedBefore) {
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << kClearedSave;
    }
    Boot();
    Frame();
    data().game->ad = std::make_shared<AdData>(AdData::Clock::now() - std::chrono::hours(1));
    // 0 for the new player and 1 for the one started from kClearedSave, so the count below follows
    // the level really played.
    int level = data().user->level;
    // A retry leaves the counters alone, so the new player still has no clear when the second
    // attempt starts.
    data().level->retry = true;
    ASSERT_GT(RunUntil([&] { return Attempts(level) == 2; }, 10), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[GameManager.CoStartLevel] インステを表示します"),
              GetParam().shown);
    EXPECT_EQ(data().game->ad->interstitialDuration(), 30);
}

INSTANTIATE_TEST_SUITE_P(Players, InterstitialBeforeTheFirstClear,
                         ::testing::Values(FirstClearCase{"New", false, 0},
                                           FirstClearCase{"ClearedBefore", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
