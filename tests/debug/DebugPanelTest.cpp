/*
 * Covers the on-screen debug panel: a level button that shows or hides a column of tools, and what
 * each tool does to the live game data. Most tests tap through the scene, so the tools must be
 * opened before one can be pressed. Refresh rebuilds the panel from the data, and only then do
 * changed labels appear and the tools hide again. The release variant checks that the panel cannot
 * be switched on.
 */
#include "MainSceneFixture.h"

namespace {

// The first label is the name of the current test group, so it follows the user data, unlike the
// four fixed tools after it.
const std::vector<std::string> kToolLabels = {"Default", "ユーザー削除", "リトライ", "クリア", "失敗"};

TEST_F(MainSceneTest, TheLevelButtonShowsIndexAndNameAndTapsShowAndHideTheTools) {
    EXPECT_TRUE(debug->IsActive());
    EXPECT_EQ(Labels(Column("LevelColumn")), std::vector<std::string>{"レベル: 0\n名前: Level01"});
    EXPECT_FALSE(Column("ToolColumn")->gameObject()->activeSelf()) << "the tools start hidden";
    EXPECT_EQ(Labels(Column("ToolColumn")), kToolLabels);

    DebugButton* level = Buttons(Column("LevelColumn")).front();
    Tap(CentreOf(level));
    ASSERT_TRUE(Column("ToolColumn")->gameObject()->activeInHierarchy());
    // Stacked in order down the left edge, one under the other.
    std::vector<DebugButton*> tools = Buttons(Column("ToolColumn"));
    // Screen y grows upwards, so every button's centre must lie below the one before it, starting
    // from the level button.
    float above = CentreOf(level).y;
    for (DebugButton* tool : tools) {
        EXPECT_LT(CentreOf(tool).y, above) << tool->text->text;
        EXPECT_GT(engine::RectTransform::Of(tool->gameObject())->screenRect().height, 30.0f);
        above = CentreOf(tool).y;
    }
    Tap(CentreOf(level));
    EXPECT_FALSE(Column("ToolColumn")->gameObject()->activeSelf());
}

// The member pointer lets one loop check all three flags with the same steps.
struct FlagCase {
    const char* label;
    bool LevelData::*flag;
};

TEST_F(MainSceneTest, RetryClearAndFailButtonsSetTheirFlagOnTheLevelPlayed) {
    for (FlagCase c : {FlagCase{"リトライ", &LevelData::retry}, FlagCase{"クリア", &LevelData::cleared},
                       FlagCase{"失敗", &LevelData::failed}}) {
        SCOPED_TRACE(c.label);
        Frames(2);
        // The level button toggles, so it is tapped only while the tools are hidden; a tap on an
        // open column would close it.
        if (!Column("ToolColumn")->gameObject()->activeSelf())
            Tap(CentreOf(Buttons(Column("LevelColumn")).front()));
        // Holding the shared pointer keeps the level that was played, so the flag is read from it
        // even if the game moves on to another level record.
        std::shared_ptr<LevelData> played = data->level;
        ASSERT_FALSE((*played).*c.flag);
        DebugButton* tool = Tool(c.label);
        ASSERT_TRUE(tool);
        Tap(CentreOf(tool));
        EXPECT_TRUE((*played).*c.flag);
        // Whatever the flag ended, a later level start rebuilds the panel with the tools hidden.
        debug->Refresh(*data);
    }
}

TEST_F(MainSceneTest, TheUserDeleteButtonRemovesTheSaveAndKeepsTheRecordInMemory) {
    data->user->level = 4;
    data->user->Save();
    // Saves finish in the background, so the test waits before it looks for the file. Otherwise a
    // late write could also bring the file back after the deletion.
    FileIoUtil::WaitForSaves();
    ASSERT_TRUE(std::filesystem::exists(dataDir / UserData::kPath));
    Tap(CentreOf(Buttons(Column("LevelColumn")).front()));
    Tap(CentreOf(Tool("ユーザー削除")));
    EXPECT_FALSE(std::filesystem::exists(dataDir / UserData::kPath));
    EXPECT_EQ(data->user->level, 4);
}

// The group list and current group to start from, and the group one press should select.
struct GroupCase {
    const char* name;
    std::vector<std::string> tests;
    std::string current;
    std::string expectNext;
};

class GroupButtonTest : public MainSceneTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupButtonTest, CyclesToTheNextGroupAndSavesItWithoutRelabelling) {
    const GroupCase& c = GetParam();
    data->user->tests = c.tests;
    data->user->test = c.current;
    // The panel takes the group name from the data when it is rebuilt, so the button can be found
    // by c.current only after this call.
    debug->Refresh(*data);
    DebugButton* group = Tool(c.current);
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->onClick);
    // The callback is called directly because the tool column is still hidden and could not be
    // tapped.
    group->onClick(*group);
    EXPECT_EQ(data->user->test, c.expectNext);
    EXPECT_NE(ReadSave().find("\"test\":\"" + c.expectNext + "\""), std::string::npos) << ReadSave();
    EXPECT_EQ(group->text->text, c.current) << "the label changes at the next refresh";
    debug->Refresh(*data);
    EXPECT_EQ(Labels(Column("ToolColumn")).front(), c.expectNext);
}

// The next index wraps at the end of the list: from c, index 2 of 3, it returns to a. A single
// group leads to itself, and a name missing from the list leads to the first entry.
INSTANTIATE_TEST_SUITE_P(Groups, GroupButtonTest,
                         ::testing::Values(GroupCase{"Middle", {"a", "b", "c"}, "b", "c"},
                                           GroupCase{"LastWraps", {"a", "b", "c"}, "c", "a"},
                                           GroupCase{"OneGroupStays", {"only"}, "only", "only"},
                                           GroupCase{"UnknownGoesToTheFirst", {"a", "b"}, "zz", "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneTest, ButtonNamesAColumnThatIsNotThere) {
    // The layout index selects the column that Button adds to. With no such column it must throw,
    // and the message has to name the index.
    debug->SetLayoutIndex(7);
    try {
        debug->Button("x", nullptr);
        FAIL() << "no column 7";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("column 7"), std::string::npos) << error.what();
    }
}

class ReleaseMainSceneTest : public MainSceneTest {
protected:
    void SetUp() override {
        // The flag must be in place before the base class builds the scene.
        developmentBuild = false;
        MainSceneTest::SetUp();
    }
};

TEST_F(ReleaseMainSceneTest, ThePanelNeverShows) {
    EXPECT_FALSE(debug->IsActive());
    EXPECT_FALSE(Column("LevelColumn")->gameObject()->activeInHierarchy());
    // An explicit request to activate must not override the release setting, and the extra frames
    // check that no later update shows the panel either.
    debug->SetActive(true);
    EXPECT_FALSE(debug->IsActive());
    Frames(2);
    EXPECT_FALSE(Column("LevelColumn")->gameObject()->activeInHierarchy());
}

}  // namespace
