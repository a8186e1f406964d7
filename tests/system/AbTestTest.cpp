// A/B groups: drawn into the system record once per installation, read back by index and prefix.
#include <set>

#include "SystemFixture.h"

namespace {

using AbTestTest = SystemTest;

// The highest index, 5, sets the length of six; positions 0, 1 and 4 have no entry and 3 has one
// that cannot be drawn from, and all four hold empty text.
TEST_F(AbTestTest, EntriesLandAtTheirIndexPaddedWithEmptyTextAndAnEntryWithoutValuesIsSkipped) {
    SystemService* service =
        StartService({AbTestEntry::CreateBool(2, "x"), {3, "none", {}}, {5, "y", {"only"}}});
    const auto& values = service->saveData()->testGroupValues;
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], "");
    EXPECT_EQ(values[1], "");
    // The draw between the two values is random, so either one is accepted.
    EXPECT_TRUE(values[2] == "x_on" || values[2] == "x_off") << values[2];
    EXPECT_EQ(values[3], "") << "the entry without values stores nothing";
    EXPECT_EQ(values[4], "");
    EXPECT_EQ(values[5], "y_only");
    EXPECT_TRUE(service->saveData()->testGroupAssigned);
    EXPECT_EQ(Logged(engine::LogType::Error),
              (std::vector<std::string>{
                  "SystemService.InitializeAbTest(): Entry has no value. index=3 prefix=none"}));

    RunFrames(2);
    auto properties = Recorded().userProperties;
    ASSERT_EQ(properties.size(), 6u) << "every position is a user property, the empty ones too";
    // Joining key and value into one text lets the checks find a pair wherever it stands in the
    // list.
    std::set<std::string> keys;
    for (const auto& property : properties)
        keys.insert(property.key + "=" + property.value);
    EXPECT_TRUE(keys.count("test_group_5=y_only"));
    EXPECT_TRUE(keys.count("test_group_0="));
}

// The flag has to be set even with nothing to draw. Looking into the stored text as well shows
// that it was saved and not only held in memory; the search text spans three neighbouring fields,
// so it also depends on their order.
TEST_F(AbTestTest, NoEntriesStillMarkTheGroupsDrawn) {
    SystemService* service = StartService({});
    EXPECT_TRUE(service->saveData()->testGroupAssigned);
    EXPECT_TRUE(service->saveData()->testGroupValues.empty());
    EXPECT_NE(StoredRecord().find(R"("testGroupAssigned":true,"reviewRequested":false,"testGroupValues":[])"),
              std::string::npos);
}

TEST_F(AbTestTest, BothGroupsOfATestAreDrawn) {
    std::set<std::string> drawn;
    // Each pass draws again until both values have turned up. With even odds, 64 passes that all
    // give the same value have a chance of 1 in 2^63, so the limit merely keeps a one-sided draw
    // from looping forever.
    for (int start = 0; start < 64 && drawn.size() < 2; ++start) {
        // The old service has to go along with its stored record, or the next start would read the
        // earlier group back instead of drawing.
        scene.Clear();
        engine::PlayerPrefs::DeleteAll();  // a new installation
        drawn.insert(StartService({{0, "df", {"a", "b"}}})->saveData()->testGroupValues.at(0));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"df_a", "df_b"}));
}

// One stored text and what each of the four typed getters must make of it. For the string, nullptr
// means nothing was found, while "" is a value that was found and is empty.
struct Lookup {
    const char* name;
    const char* stored;
    int index;
    const char* prefix;
    const char* string;  // nullptr: the default (none)
    bool boolean;        // default false
    int integer;         // default 0
    float real;          // default 0
};

// SystemTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class GroupLookupTest : public SystemTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(GroupLookupTest, ReadsTheValueAfterItsPrefixOrTheDefault) {
    const Lookup& lookup = GetParam();
    // The record is written before the service starts and is marked as assigned, so the service
    // reads this value and draws none. The text goes into the JSON unescaped and must not contain
    // quotes or backslashes.
    StoreRecord(std::string(R"({"testGroupAssigned":true,"testGroupValues":[")") + lookup.stored + R"("]})");
    SystemService* service = StartService();
    auto string = service->GetTestGroupStringValue(lookup.index, lookup.prefix);
    if (lookup.string)
        EXPECT_EQ(string, std::string(lookup.string));
    else
        EXPECT_FALSE(string);
    EXPECT_EQ(service->GetTestGroupBoolValue(lookup.index, lookup.prefix), lookup.boolean);
    EXPECT_EQ(service->GetTestGroupIntValue(lookup.index, lookup.prefix), lookup.integer);
    EXPECT_FLOAT_EQ(service->GetTestGroupFloatValue(lookup.index, lookup.prefix), lookup.real);
    // No case stores the prefix "zz", so the caller's own fallback must come back. The bool check
    // passes true because false could not be told from the built-in default.
    EXPECT_EQ(service->GetTestGroupStringValue(lookup.index, "zz", "fallback"), "fallback");
    EXPECT_EQ(service->GetTestGroupBoolValue(lookup.index, "zz", true), true);
}

// The prefix must match everything before the underscore, so "d" does not find "df_a". A number
// that does not fit the type gives the default: 3000000000 is above the int limit of 2147483647
// and reads as 0, yet as a float it is 3.0e9, and "2.5" is no int either.
INSTANTIATE_TEST_SUITE_P(Values, GroupLookupTest,
                         ::testing::Values(Lookup{"Plain", "df_a", 0, "df", "a", false, 0, 0.0f},
                                           Lookup{"ShorterPrefix", "df_a", 0, "d", nullptr, false, 0, 0.0f},
                                           Lookup{"IndexOutside", "df_a", 5, "df", nullptr, false, 0, 0.0f},
                                           Lookup{"NegativeIndex", "df_a", -1, "df", nullptr, false, 0, 0.0f},
                                           Lookup{"UpperCaseOn", "x_ON", 0, "x", "ON", true, 0, 0.0f},
                                           Lookup{"Off", "x_off", 0, "x", "off", false, 0, 0.0f},
                                           Lookup{"Maybe", "x_maybe", 0, "x", "maybe", false, 0, 0.0f},
                                           Lookup{"Integer", "n_42", 0, "n", "42", false, 42, 42.0f},
                                           Lookup{"Float", "n_2.5", 0, "n", "2.5", false, 0, 2.5f},
                                           Lookup{"TooBigForAnInt", "n_3000000000", 0, "n", "3000000000",
                                                  false, 0, 3.0e9f},
                                           Lookup{"Empty", "n_", 0, "n", "", false, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
