/*
 * Checks how the user record is loaded, repaired and saved, mostly through the real save file. A
 * test writes a save text, calls UserData::Load and compares both the returned record and the
 * file, since Load writes the record back in its own fixed format. A save that cannot be read is
 * kept under another name in the same folder while a default record takes its place. The last
 * tests cover FileIoUtil and the flag helpers of LevelData and LevelProcess.
 */
#include "CaseName.h"
#include "GameFixture.h"
#include "state/Data.h"
#include "state/FileIoUtil.h"

namespace {

using UserDataTest = GameTest;

TEST_F(UserDataTest, AFirstStartWritesTheDefaultRecordExactly) {
    auto user = UserData::Load();
    EXPECT_EQ(user->test, "Default");
    // Fixes the order of the keys, the lack of spaces and the final newline. testReplay and
    // testWhite are not part of the saved record.
    EXPECT_EQ(ReadSave(),
              "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
    EXPECT_TRUE(Logged("[UserData.Load] Test: Default"));
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "SaveData/UserData"));
}

TEST_F(UserDataTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    WriteSave(R"({"level": 7, "colour": "red"})");
    auto user = UserData::Load();
    EXPECT_EQ(user->level, 7);
    EXPECT_EQ(user->totalLevel, 0);
    EXPECT_FALSE(user->drawLineVibration);
    EXPECT_TRUE(user->testReplay);
    // The rewritten file gains the missing keys and loses the unknown one.
    EXPECT_EQ(ReadSave(),
              "{\"level\":7,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
}

TEST_F(UserDataTest, AnUnknownGroupIsRedrawnFromTheListAndSavedAtOnce) {
    // Only the group may change here; the counters and the vibration setting differ from their
    // defaults to show that they survive.
    WriteSave(R"({"level": 1, "totalLevel": 3, "drawLineVibration": true, "test": "Gone"})");
    auto user = UserData::Load();
    EXPECT_EQ(user->test, "Default");
    EXPECT_EQ(ReadSave(), "{\"level\":1,\"totalLevel\":3,\"drawLineVibration\":true,\"test\":\"Default\"}\n");
}

// `saved` is the group in the file before Load, `kept` the one expected in the record and in the
// file afterwards.
struct GroupCase {
    const char* name;
    const char* saved;
    const char* kept;
    bool white;
};
class UserGroupTest : public GameTest, public ::testing::WithParamInterface<GroupCase> {};

// The white group is kept once saved (testers join it through the debug menu) and switches the
// white levels on; a group this build does not play is redrawn, never into the white group.
TEST_P(UserGroupTest, ASavedGroupIsKeptWhenTheBuildPlaysIt) {
    UserData record;
    record.test = GetParam().saved;
    record.Save();
    auto user = UserData::Load();
    EXPECT_EQ(user->test, GetParam().kept);
    EXPECT_EQ(user->testWhite, GetParam().white);
    EXPECT_NE(ReadSave().find(std::string("\"test\":\"") + GetParam().kept + "\""), std::string::npos);
}

// "TestWhiteOld" shows that a group must match as a whole: beginning like the white group neither
// keeps it nor turns the white levels on.
INSTANTIATE_TEST_SUITE_P(Groups, UserGroupTest,
                         ::testing::Values(GroupCase{"Default", "Default", "Default", false},
                                           GroupCase{"TestWhite", "TestWhite", "TestWhite", true},
                                           GroupCase{"Unknown", "TestWhiteOld", "Default", false},
                                           GroupCase{"Empty", "", "Default", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenSave {
    const char* text;
    const char* logged;  // what the logged error names, beside the file
};
class BrokenSaveTest : public GameTest, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaveTest, ABrokenSaveGivesAFreshRecordAndIsKeptBeside) {
    WriteSave(GetParam().text);
    auto user = UserData::Load();
    EXPECT_EQ(user->level, 0);
    EXPECT_EQ(user->totalLevel, 0);
    EXPECT_EQ(ReadSave(),
              "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
    std::vector<std::filesystem::path> kept;
    // The copies share a prefix but not a whole name, so the folder is searched. rfind from
    // position 0 tests whether the name starts with that prefix.
    for (auto& entry : std::filesystem::directory_iterator(SavePath().parent_path()))
        if (entry.path().filename().string().rfind("user_data.txt.broken-", 0) == 0)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << "the broken save is kept, also when it is empty";
    std::ifstream in(kept[0]);
    // The copy must hold the broken text unchanged, without an added newline.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GetParam().text);
    // The error line must begin with the path of the save and also contain the detail of this
    // case.
    const std::string where = "[FileIoUtil.Load] " + SavePath().string() + ": ";
    auto error = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(where, 0) == 0 && line.find(GetParam().logged) != std::string::npos;
    });
    EXPECT_NE(error, lines.end()) << "no error naming " << GetParam().logged;
}

// Covers text cut short, wrong types, a fraction, an empty file and numbers out of range.
// 4294967297 is 2^32 + 1, which would pass as level 1 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSaveTest,
    ::testing::Values(BrokenSave{"{\"level\":", "parse error"},
                      BrokenSave{"{\"level\":\"three\"}", "\"level\""},
                      BrokenSave{"[1,2]", "not a JSON object"}, BrokenSave{"", "parse error"},
                      BrokenSave{"{\"level\":2.5}", "\"level\" is not a 32-bit integer: 2.5"},
                      BrokenSave{"{\"totalLevel\":1e20}", "\"totalLevel\" is not a 32-bit integer"},
                      BrokenSave{"{\"level\":4294967297}", "\"level\" is not a 32-bit integer: 4294967297"},
                      BrokenSave{"{\"test\":null}", "\"test\": "}),
    [](const auto& info) { return CaseName(info.param.text); });

// One above the largest and one below the smallest 32-bit value. Either would wrap to the other
// end of the range if narrowed, so a level of 0 shows that the default record was used.
TEST_F(UserDataTest, ACounterJustBeyondTheSignedRangeIsABrokenSave) {
    WriteSave(R"({"level":2147483648})");
    EXPECT_EQ(UserData::Load()->level, 0);
    WriteSave(R"({"level":-2147483649})");
    EXPECT_EQ(UserData::Load()->level, 0);
}

// The largest value is still a valid save. Adding 1 to it would overflow a signed int, so
// ClearLevel has to leave it as it is.
TEST_F(UserDataTest, CountersAtTheirMaximumStopThere) {
    WriteSave(R"({"level":2147483647,"totalLevel":2147483647})");
    auto user = UserData::Load();
    user->ClearLevel();
    EXPECT_EQ(user->level, 2147483647);
    EXPECT_EQ(user->totalLevel, 2147483647);
}

// The two loads follow each other directly, so the kept files need different names even then, or
// the second would replace the first.
TEST_F(UserDataTest, TwoBrokenSavesInARowAreBothKept) {
    WriteSave("{broken one");
    UserData::Load();
    WriteSave("{broken two");
    UserData::Load();
    std::vector<std::string> texts;
    for (auto& entry : std::filesystem::directory_iterator(SavePath().parent_path()))
        if (entry.path().filename().string().rfind("user_data.txt.broken-", 0) == 0) {
            std::ifstream in(entry.path());
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    // A directory is listed in no fixed order, so the texts are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"{broken one", "{broken two"}));
}

TEST_F(UserDataTest, ClearAdvancesBothCounters) {
    auto user = UserData::Load();
    user->ClearLevel();
    // A fail after the clear must leave both counters at 1. The test never calls Save, so the file
    // shows that the record saves itself.
    user->FailLevel();
    EXPECT_EQ(ReadSave(),
              "{\"level\":1,\"totalLevel\":1,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
    user->Delete();
    EXPECT_FALSE(FileIoUtil::Exists(UserData::kPath));
}

TEST_F(UserDataTest, FileIoUtilLogsAMissingFile) {
    EXPECT_FALSE(FileIoUtil::Load("nothing/here.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("次のファイルが存在しません: ", 0), 0u);
    // Save has to create the missing folders, and it ends the text with a newline, so "x" is read
    // back as "x\n".
    FileIoUtil::Save("a/b/c.txt", "x");
    EXPECT_EQ(*FileIoUtil::Load("a/b/c.txt"), "x\n");
}

TEST_F(UserDataTest, LevelFlagsCombine) {
    LevelData level;
    EXPECT_TRUE(level.loop());
    // Sets one flag at a time on a new LevelData, which shows that each of the three ends the loop
    // by itself.
    for (bool LevelData::*flag : {&LevelData::cleared, &LevelData::failed, &LevelData::retry}) {
        LevelData l;
        l.*flag = true;
        EXPECT_FALSE(l.loop());
    }
    LevelProcess process;
    EXPECT_FALSE(process.eventEnabled()) << "before the first set-IK phase";
    process.setIk = true;
    EXPECT_TRUE(process.eventEnabled());
    for (bool LevelProcess::*flag : {&LevelProcess::attack, &LevelProcess::damage, &LevelProcess::shield}) {
        // The copy already has setIk on, so a false answer can only come from the flag under test.
        LevelProcess p = process;
        p.*flag = true;
        EXPECT_FALSE(p.eventEnabled());
    }
    EXPECT_FLOAT_EQ(level.constants.defaultSlowTimeScale, 0.00083333335f);
}

}  // namespace
