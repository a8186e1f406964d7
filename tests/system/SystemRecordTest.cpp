// The system record: what a first start writes, how a stored record is read back and repaired,
// and what happens to one that cannot be read.
#include <regex>

#include "SystemFixture.h"
#include "services/system/DateTimeText.h"

namespace {

using SystemRecordTest = SystemTest;

TEST_F(SystemRecordTest, AFirstStartWritesANewRecordAsSoonAsTheGroupsAreDrawn) {
    SystemService* service = StartService({{0, "df", {"a", "b"}}});
    // No frame has run yet, so the record must have been written by the start itself.
    std::string stored = StoredRecord();
    std::smatch match;
    // The pattern fixes the order of the fields and the form of the numbers, and captures the
    // drawn letter and the date. The raw strings need the delimiter re because the text contains a
    // parenthesis followed by a quote, which would end a plain one.
    ASSERT_TRUE(std::regex_match(
        stored, match,
        std::regex(
            R"re(\{"totalPlayTime":0\.0,"vibrationEnabled":true,"soundEnabled":true,"testGroupAssigned":true,)re"
            R"re("reviewRequested":false,"testGroupValues":\["df_(a|b)"\],"urpDpi":250\.0,"msaa":1,)re"
            R"re("interstitialCount":0,"rewardedCount":0,"bannerCount":0,"firstOpenTime":"([^"]+)"\})re")))
        << stored;
    auto firstOpen = Pelto::ParseEnUsGeneralDateTime(match[2].str());
    ASSERT_TRUE(firstOpen) << match[2].str();
    // The stored text has whole seconds and the test itself takes time, so the two times are
    // compared within a minute.
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *firstOpen), std::chrono::minutes(1))
        << "the first start's time is the current UTC time";
    EXPECT_TRUE(service->VibrationEnabled());

    // The ad SDK reports itself ready in the first frame, and the analytics start only after that.
    RunFrames(2);
    auto records = Recorded();
    ASSERT_EQ(records.userProperties.size(), 1u);
    EXPECT_EQ(records.userProperties[0].key, "test_group_0");
    // The value sent must be the one stored: if b was drawn, both read df_b.
    EXPECT_EQ(records.userProperties[0].value, "df_" + match[1].str());
    ASSERT_FALSE(records.events.empty());
    EXPECT_EQ(records.events[0].name, "app_open");
}

TEST_F(SystemRecordTest, AStoredRecordLackingMsaaAndDpiIsRepairedAndKeepsTheRest) {
    StoreRecord(
        R"({"totalPlayTime":12.5,"vibrationEnabled":false,"soundEnabled":true,"testGroupAssigned":true,)"
        R"("reviewRequested":true,"testGroupValues":["df_old"],"interstitialCount":3,"rewardedCount":1,)"
        R"("bannerCount":0,"firstOpenTime":"1/2/2026 3:04:05 PM"})");
    // The game now declares another value, but the stored record already says its groups are
    // assigned.
    SystemService* service = StartService({{0, "df", {"new"}}});
    const auto& record = *service->saveData();
    EXPECT_EQ(record.msaa, 1);
    EXPECT_FLOAT_EQ(record.urpDpi, 250.0f);
    EXPECT_DOUBLE_EQ(record.totalPlayTime, 12.5);
    EXPECT_FALSE(record.vibrationEnabled);
    EXPECT_TRUE(record.reviewRequested);
    EXPECT_EQ(record.interstitialCount, 3);
    EXPECT_EQ(record.firstOpenTime, "1/2/2026 3:04:05 PM");
    EXPECT_EQ(record.testGroupValues, (std::vector<std::string>{"df_old"}))
        << "groups are drawn once per installation, whatever the game declares later";
    // The stored value carries the group's name as a prefix; asking for group df gives df_old back
    // as old.
    EXPECT_EQ(service->GetTestGroupStringValue(0, "df"), "old");
    // Missing fields are filled in without an exception in the log, unlike the unreadable records
    // further down.
    EXPECT_TRUE(Logged(engine::LogType::Exception).empty());

    // No frame has run, so the play time is still 12.5. The repaired fields are written at their
    // usual place, between the groups and the counts.
    service->Save();
    EXPECT_EQ(
        StoredRecord(),
        R"({"totalPlayTime":12.5,"vibrationEnabled":false,"soundEnabled":true,"testGroupAssigned":true,)"
        R"("reviewRequested":true,"testGroupValues":["df_old"],"urpDpi":250.0,"msaa":1,"interstitialCount":3,)"
        R"("rewardedCount":1,"bannerCount":0,"firstOpenTime":"1/2/2026 3:04:05 PM"})");
}

TEST_F(SystemRecordTest, AStoredRecordSurvivesAStopAndStart) {
    SystemService* first = StartService();
    RunFrames(30);
    // The switch saves the record at once, so the text read next already holds the half second
    // played.
    first->SetEnableVibration(false);
    std::string stored = StoredRecord();
    // This takes the first service out of the scene; `first` must not be used from here on.
    scene.Clear();
    engine::PlayerPrefs::Reload();  // as a new process reads the store file

    SystemService* second = StartService({{0, "df", {"other"}}});
    // Compares the whole record, so the group drawn by the first service must survive although
    // only "other" is declared now.
    EXPECT_EQ(second->saveData()->ToJson(), stored);
    EXPECT_FALSE(second->VibrationEnabled());
    EXPECT_NEAR(second->saveData()->totalPlayTime, 0.5, 1e-4);
}

TEST_F(SystemRecordTest, ADpiBeyondAFloatIsRepairedLikeAMissingOneSoTheSavedRecordReadsBack) {
    // 1e300 is a valid JSON number but far above the largest float, about 3.4e38, and JSON has no
    // way to write infinity. Reading succeeds, and Verify then puts the given default in its
    // place.
    auto record = SystemService::SaveData::FromJson(R"({"urpDpi":1e300,"interstitialCount":3})");
    ASSERT_TRUE(record);
    record->Verify(250.0f);
    EXPECT_FLOAT_EQ(record->urpDpi, 250.0f);
    EXPECT_EQ(record->interstitialCount, 3);
    // Writing, reading and writing again must give the same text.
    auto again = SystemService::SaveData::FromJson(record->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToJson(), record->ToJson());
}

struct BrokenRecord {
    const char* name;
    const char* text;
};

class UnreadableRecordTest : public SystemTest, public ::testing::WithParamInterface<BrokenRecord> {};

TEST_P(UnreadableRecordTest, IsLoggedAndKeptAsideWhileAFreshRecordTakesOver) {
    StoreRecord(GetParam().text);
    SystemService* service = StartService({{0, "df", {"fresh"}}});
    // Exactly one exception is logged.
    EXPECT_EQ(Logged(engine::LogType::Exception).size(), 1u);
    // Nothing is taken over from the broken text, so the groups are drawn again from the entries
    // of this start.
    EXPECT_EQ(service->saveData()->testGroupValues, (std::vector<std::string>{"df_fresh"}));
    EXPECT_TRUE(service->saveData()->vibrationEnabled);
    EXPECT_FALSE(service->saveData()->firstOpenTime.empty());
    // The text is kept unchanged under the record's key with .broken added.
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(SystemService::kSaveDataKey) + ".broken"),
              GetParam().text);
}

// The cases are text cut off in the middle, valid JSON that is no object, a field of the wrong
// type and a list element of the wrong type. One wrong type makes the whole record unreadable,
// whereas a missing field is only repaired.
INSTANTIATE_TEST_SUITE_P(Records, UnreadableRecordTest,
                         ::testing::Values(BrokenRecord{"NotJson", "{\"totalPlayTime\":"},
                                           BrokenRecord{"AnArray", "[1,2]"},
                                           BrokenRecord{"WrongFieldType", R"({"vibrationEnabled":"yes"})"},
                                           BrokenRecord{"GroupsNotStrings", R"({"testGroupValues":[1]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemRecordTest, GeneralDateTimeTextRoundTripsAndRefusesWhatIsNoDate) {
    using namespace std::chrono;
    // 18:05:09 becomes 6:05:09 PM: the hour counts to twelve without a leading zero, while minutes
    // and seconds have two digits. Midnight is written as 12 AM.
    auto time = sys_days(year(2026) / 12 / 24) + hours(18) + minutes(5) + seconds(9);
    EXPECT_EQ(Pelto::FormatEnUsGeneralDateTime(time), "12/24/2026 6:05:09 PM");
    EXPECT_EQ(Pelto::FormatEnUsGeneralDateTime(sys_days(year(2027) / 1 / 1)), "1/1/2027 12:00:00 AM");
    EXPECT_EQ(Pelto::ParseEnUsGeneralDateTime("12/24/2026 6:05:09 PM"), time);
    EXPECT_EQ(Pelto::ParseEnUsGeneralDateTime("1/1/2027 12:00:00 AM"), sys_days(year(2027) / 1 / 1));
    // In order: empty text, a day February does not have, hour 13 on a twelve-hour clock, a
    // missing AM or PM, text after the end, and a negative month.
    for (const char* bad : {"", "2/30/2026 1:00:00 PM", "12/24/2026 13:00:00 PM", "12/24/2026 6:05:09",
                            "12/24/2026 6:05:09 PM x", "-1/2/2026 1:00:00 AM"})
        EXPECT_FALSE(Pelto::ParseEnUsGeneralDateTime(bad)) << bad;
}

}  // namespace
