/*
 * Checks how the game's ad keys are chosen and validated. The first tests declare key classes in a
 * static registry and look at which one AdKeys::Instantiate picks; the later ones point
 * AdKeysSlowstrike at a settings file and read the keys it accepts. Problems are reported as error
 * log lines, which the fixture collects so that tests can check their number, order and text.
 * Registry and file path are shared by the whole process, so the fixture resets them around each
 * test.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "AdServiceFixture.h"
#include "services/ads/AdKeysSlowstrike.h"

namespace {

using Pelto::AdKeys;
using Pelto::Derivatives;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// This class and the next differ in their SDK key alone, so that key tells which of them was
// instantiated.
class FirstGameKeys : public AdKeys {
public:
    Value MaxSdkKey() const override { return "first"; }
};
class SecondGameKeys : public AdKeys {
public:
    Value MaxSdkKey() const override { return "second"; }
};

class AdKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only errors are kept; a test that expects none is not disturbed by ordinary log lines.
        logId = Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error)
                errors.push_back(line);
        });
        // The test's name is part of the folder, so different tests do not share key files.
        folder = std::filesystem::temp_directory_path() /
                 ("slowstrike-adkeys-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        // Starts from an empty registry, so each test decides which classes exist and in what
        // order.
        Derivatives<AdKeys>::Clear();
    }
    void TearDown() override {
        Log::Unsubscribe(logId);
        // Puts the game's own classes back for tests that run later in the same process.
        Derivatives<AdKeys>::Clear();
        Pelto::DeclareAdKeysClasses();
        AdKeysSlowstrike::settingsFile.clear();
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string WriteKeys(const std::string& text) {
        std::string path = (folder / "ad_keys.json").string();
        std::ofstream(path) << text;
        return path;
    }
    // None means no value at all; a key holding an empty string would fail here.
    static void ExpectAllNone(const AdKeys& keys) {
        for (const AdKeys::Value& value :
             {keys.MaxSdkKey(), keys.MaxInterstitialAdUnitId(), keys.MaxRewardedAdUnitId(),
              keys.MaxBannerAdUnitId(), keys.TenjinApiKey(), keys.AdjustAppToken()})
            EXPECT_FALSE(value.has_value());
    }

    std::filesystem::path folder;
    std::vector<std::string> errors;
    int logId = 0;
};

// The base and AdKeysManual do not count as game classes, so the choice falls back to the base and
// logs one error.
TEST_F(AdKeysTest, WithoutAGameClassTheBaseWithNoValuesIsUsed) {
    Derivatives<AdKeys>::Declare<AdKeys>("AdKeys");
    Derivatives<AdKeys>::Declare<Pelto::AdKeysManual>("AdKeysManual");
    auto keys = AdKeys::Instantiate();
    ASSERT_NE(keys, nullptr);
    ExpectAllNone(*keys);
    EXPECT_THAT(errors, ElementsAre("AdKeys の派生クラスが見当たりません。"));
}

TEST_F(AdKeysTest, TheFirstDeclaredGameClassIsTaken) {
    Derivatives<AdKeys>::Declare<AdKeys>("AdKeys");
    Derivatives<AdKeys>::Declare<Pelto::AdKeysManual>("AdKeysManual");
    Derivatives<AdKeys>::Declare<FirstGameKeys>("FirstGameKeys");
    Derivatives<AdKeys>::Declare<SecondGameKeys>("SecondGameKeys");
    // Declaring a class again neither adds a second entry nor moves the first: five calls leave
    // four names.
    Derivatives<AdKeys>::Declare<FirstGameKeys>("FirstGameKeys");
    EXPECT_EQ(AdKeys::Instantiate()->MaxSdkKey(), "first");
    EXPECT_THAT(Derivatives<AdKeys>::DeclaredNames(),
                ElementsAre("AdKeys", "AdKeysManual", "FirstGameKeys", "SecondGameKeys"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdKeysTest, ManualKeysAreWhatTheyAreGivenAndHaveNoAppToken) {
    Pelto::AdKeysManual keys("sdk", "inter", "", std::nullopt, "tenjin");
    EXPECT_EQ(keys.MaxSdkKey(), "sdk");
    EXPECT_EQ(keys.MaxInterstitialAdUnitId(), "inter");
    // An empty string and a missing value both count as empty for IsEmpty, yet the empty string is
    // still returned as a value.
    EXPECT_EQ(keys.MaxRewardedAdUnitId(), "");
    EXPECT_TRUE(AdKeys::IsEmpty(keys.MaxRewardedAdUnitId()));
    EXPECT_TRUE(AdKeys::IsEmpty(keys.MaxBannerAdUnitId()));
    EXPECT_EQ(keys.TenjinApiKey(), "tenjin");
    EXPECT_FALSE(keys.AdjustAppToken().has_value());
}

TEST_F(AdKeysTest, TheGamesCommittedKeysHaveTheNetworksFormsAndNoAttributionKey) {
    Pelto::DeclareAdKeysClasses();
    AdKeysSlowstrike::settingsFile = SLOWSTRIKE_SOURCE_DIR "/settings/ad_keys.json";
    auto keys = AdKeys::Instantiate();
    ASSERT_NE(dynamic_cast<AdKeysSlowstrike*>(keys.get()), nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A missing key becomes an empty string here, so it fails on its size instead of throwing.
    EXPECT_EQ(keys->MaxSdkKey().value_or("").size(), 86u);
    EXPECT_EQ(keys->MaxInterstitialAdUnitId().value_or("").size(), 16u);
    EXPECT_EQ(keys->MaxBannerAdUnitId().value_or("").size(), 16u);
    EXPECT_EQ(keys->MaxRewardedAdUnitId(), "");
    EXPECT_EQ(keys->AdjustAppToken().value_or("").size(), 12u);
    EXPECT_FALSE(keys->TenjinApiKey().has_value());
}

TEST_F(AdKeysTest, AKeyOfTheWrongFormIsRefusedByNameWithoutShowingIt) {
    // Three keys are malformed and one name is unknown, which makes four errors. The valid
    // interstitial key must survive beside them, and the keys left out of the file must not be
    // reported.
    AdKeysSlowstrike::settingsFile =
        WriteKeys(R"({"MaxSdkKey": "short-secret", "MaxInterstitialAdUnitId": "0123456789abcdef",
        "MaxBannerAdUnitId": "0123456789ABCDEF", "AdjustAppToken": "abc", "Extra": 1})");
    AdKeysSlowstrike keys;
    EXPECT_FALSE(keys.MaxSdkKey().has_value());
    EXPECT_EQ(keys.MaxInterstitialAdUnitId(), "0123456789abcdef");
    EXPECT_FALSE(keys.MaxBannerAdUnitId().has_value());
    EXPECT_FALSE(keys.AdjustAppToken().has_value());
    // Stops the test on a wrong count, before the fixed indexes below could run past the end.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], HasSubstr("ad_keys.json: \"MaxSdkKey\" must be 86 letters"));
    EXPECT_THAT(errors[1], HasSubstr("\"MaxBannerAdUnitId\" must be 16 lower-case hexadecimal digits"));
    EXPECT_THAT(errors[2], HasSubstr("\"AdjustAppToken\" must be 12 lower-case letters or digits"));
    EXPECT_THAT(errors[3], HasSubstr("\"Extra\" is not an ad key setting"));
    // An error names the setting but must not repeat the rejected value, which would put a key
    // into the log.
    for (const std::string& error : errors) {
        EXPECT_THAT(error, Not(HasSubstr("short-secret")));
        EXPECT_THAT(error, Not(HasSubstr("0123456789ABCDEF")));
    }
}

TEST_F(AdKeysTest, AMissingOrBrokenKeyFileLeavesAdsOff) {
    // A file that cannot be opened and one that cannot be parsed end alike, with no keys and one
    // error each; only the message differs.
    AdKeysSlowstrike::settingsFile = (folder / "missing.json").string();
    ExpectAllNone(AdKeysSlowstrike());
    AdKeysSlowstrike::settingsFile = WriteKeys("{ not json");
    ExpectAllNone(AdKeysSlowstrike());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("missing.json: the ad keys cannot be read; ads stay off"));
    EXPECT_THAT(errors[1], HasSubstr("ad_keys.json: not a JSON object; ads stay off"));
}

}  // namespace
