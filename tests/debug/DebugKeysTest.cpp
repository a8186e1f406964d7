/*
 * Drives the debug keyboard shortcuts through UpdateEvent, using a Data record built by each test
 * and not the running scene's own. A table gives the starting level, the key and the expected
 * counters and flags; one parameterised test presses the key, then runs a second frame with it
 * still held. Separate tests cover the total going negative and a release build, where the keys do
 * nothing.
 */
#include "MainSceneFixture.h"

namespace {

struct KeyCase {
    const char* name;
    engine::KeyCode key;
    int level, maxLevel;
    int expectLevel, expectTotal;  // totalLevel starts at 10
    bool expectRetry, expectCleared, expectFailed;
};

// maxLevel is a count, so with 3 levels the last index is 2. F there wraps to 0 while the total
// still rises from 10 to 11; D on level 0 goes to 2 and the total drops to 9. Both also ask for a
// retry, which starts the level moved to.
const KeyCase kKeys[] = {
    {"RRetries", engine::KeyCode::R, 1, 3, 1, 10, true, false, false},
    {"EClears", engine::KeyCode::E, 1, 3, 1, 10, false, true, false},
    {"WFails", engine::KeyCode::W, 1, 3, 1, 10, false, false, true},
    {"FGoesToTheNextLevel", engine::KeyCode::F, 1, 3, 2, 11, true, false, false},
    {"FOnTheLastLevelWrapsToTheFirst", engine::KeyCode::F, 2, 3, 0, 11, true, false, false},
    {"DGoesToThePreviousLevel", engine::KeyCode::D, 2, 3, 1, 9, true, false, false},
    {"DOnTheFirstLevelGoesToTheLast", engine::KeyCode::D, 0, 3, 2, 9, true, false, false},
    {"AnotherKeyDoesNothing", engine::KeyCode::Q, 1, 3, 1, 10, false, false, false},
};

class DebugKeysTest : public MainSceneTest, public ::testing::WithParamInterface<KeyCase> {};

// The keys as UpdateEvent reads them, on a record the test controls; not saved by the keys.
TEST_P(DebugKeysTest, EachKeySetsItsFlagOrMovesTheLevelCounters) {
    const KeyCase& c = GetParam();
    Data keys;
    // StartGame comes before game and user are dereferenced, while the level is attached by hand
    // so its flags can be read directly.
    keys.StartGame();
    keys.game->maxLevel = c.maxLevel;
    keys.level = std::make_shared<LevelData>();
    keys.user->level = c.level;
    keys.user->totalLevel = 10;
    // BeginFrame must precede SetKey: the key then counts as newly pressed for this frame, and the
    // next BeginFrame turns it into a held key.
    engine::Input::BeginFrame();
    engine::Input::SetKey(c.key, true);
    debug->UpdateEvent(keys);
    EXPECT_EQ(keys.user->level, c.expectLevel);
    EXPECT_EQ(keys.user->totalLevel, c.expectTotal);
    EXPECT_EQ(keys.level->retry, c.expectRetry);
    EXPECT_EQ(keys.level->cleared, c.expectCleared);
    EXPECT_EQ(keys.level->failed, c.expectFailed);

    // Held on into the next frame it is no longer pressed down.
    engine::Input::BeginFrame();
    // A new level record clears the flags of the first press, so any flag seen afterwards would
    // come from the held key.
    keys.level = std::make_shared<LevelData>();
    debug->UpdateEvent(keys);
    EXPECT_FALSE(keys.level->retry || keys.level->cleared || keys.level->failed);
    EXPECT_EQ(keys.user->level, c.expectLevel);
}

// The case name becomes part of the test name, so it must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, DebugKeysTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// With one level, D wraps from 0 back to 0, but the running total has no lower limit and goes from
// 0 to -1.
TEST_F(MainSceneTest, DOnTheFirstLevelMayTakeTheTotalBelowZero) {
    Data keys;
    keys.StartGame();
    keys.game->maxLevel = 1;
    keys.level = std::make_shared<LevelData>();
    engine::Input::BeginFrame();
    engine::Input::SetKey(engine::KeyCode::D, true);
    debug->UpdateEvent(keys);
    EXPECT_EQ(keys.user->level, 0);
    EXPECT_EQ(keys.user->totalLevel, -1);
}

class ReleaseKeysTest : public MainSceneTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so the scene is already built as a release build.
        developmentBuild = false;
        MainSceneTest::SetUp();
    }
};

TEST_F(ReleaseKeysTest, EveryKeyIsIgnored) {
    Data keys;
    keys.StartGame();
    keys.game->maxLevel = 3;
    keys.level = std::make_shared<LevelData>();
    keys.user->level = 1;
    engine::Input::BeginFrame();
    // F and D pressed together could cancel out in the counters, but the retry flag would still
    // give them away.
    for (engine::KeyCode key :
         {engine::KeyCode::R, engine::KeyCode::E, engine::KeyCode::W, engine::KeyCode::F, engine::KeyCode::D})
        engine::Input::SetKey(key, true);
    debug->UpdateEvent(keys);
    EXPECT_FALSE(keys.level->retry || keys.level->cleared || keys.level->failed);
    EXPECT_EQ(keys.user->level, 1);
    EXPECT_EQ(keys.user->totalLevel, 0);
}

}  // namespace
