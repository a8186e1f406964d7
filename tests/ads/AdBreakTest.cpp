// Ads between level attempts in the real game: the main scene, the first level cleared with two
// blows, the replay left by its next button, and then the interstitial the pacing rule asks for,
// before the next level starts.
#include <gmock/gmock.h>

#include "CaseName.h"
#include "LevelDrag.h"
#include "LevelSession.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "services/ads/AdService.h"
#include "services/system/SaveData.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

namespace {

using engine::sdk::MaxSdk;

// The log line that marks the start of the second level, whose index is 1. The test needs it
// absent right after the replay and present once the ad break is over.
const std::string kNextLevel = "[GameManager.CoStartLevel] Level:1";

// One run of the ad break. The two lists are the complete expected events in the text form that
// Recorded builds, so an extra or reordered event fails the case.
struct BreakCase {
    const char* name;
    float displayFailureRate;
    std::vector<std::string> revenue;
    std::vector<std::string> errors;
};
class AdBreak : public ::testing::TestWithParam<BreakCase> {};

// Returns the stored events of one name in recorded order, each as "name param=value ...". The
// flush comes first so that events still buffered are read too. Text and double values are written
// out; a parameter of another type leaves just its name and the equals sign.
std::vector<std::string> Recorded(const std::string& name) {
    engine::sdk::Analytics::Flush();
    std::vector<std::string> found;
    for (const auto& event : engine::sdk::Analytics::ReadRecorded().events) {
        if (event.name != name)
            continue;
        std::string text = event.name;
        for (const auto& parameter : event.parameters) {
            text += " " + parameter.name + "=";
            if (const auto* value = std::get_if<std::string>(&parameter.value))
                text += *value;
            else if (const auto* number = std::get_if<double>(&parameter.value))
                text += fmt::format("{}", *number);
        }
        found.push_back(text);
    }
    return found;
}

// The remote configuration lets an interstitial follow every attempt, as the tests here need.
struct NoPacing {
    NoPacing() { engine::sdk::RemoteConfigSettings::values = {{{"interstitial_interval_s", "0"}}}; }
    ~NoPacing() { engine::sdk::RemoteConfigSettings::values.reset(); }
};

// Clears the first level and leaves its replay by the next button.
void ClearFirstLevel(LevelSession& session) {
    ASSERT_TRUE(LandBlow(session)) << "the first blow";
    ASSERT_TRUE(LandBlow(session, PlayerIkType::LeftLeg, HipsOf)) << "the second blow";
    // Holding the level's data by shared_ptr keeps the replay flag readable for as long as the
    // wait below runs.
    std::shared_ptr<LevelData> level = session.data().level;
    // Limits are counted in frames at 60 a second, so 900 allows 15 s.
    ASSERT_TRUE(session.RunUntil([&] { return level->replay; }, 900)) << "the clear and its replay";
    // The click is set on the button directly, without a pointer, and the frame after it lets the
    // game react.
    session.data().game->ui->replay()->nextButton()->SetJustClicked(true);
    session.Frame();
}

TEST_P(AdBreak, AfterAClearedLevelOneInterstitialRunsBeforeTheNextLevel) {
    engine::sdk::AdNetworkSettings network;
    network.initializationDelay = 0.1f;
    network.loadLatency = 0.5f;
    network.displayFailureRate = GetParam().displayFailureRate;
    network.revenuePerImpression = 0.004;
    network.adDuration = 2.0f;
    MaxSdk::Configure(network);
    AdKeysSlowstrike::settingsFile = SLOWSTRIKE_SOURCE_DIR "/settings/ad_keys.json";
    NoPacing noPacing;
    LevelSession session(CaseNameOf(GetParam().name));
    int displayed = 0;
    MaxSdk::Interstitial.OnAdDisplayedEvent.Add(
        [&](const std::string&, const engine::sdk::AdInfo&) { ++displayed; });

    ClearFirstLevel(session);
    ASSERT_FALSE(session.Logged(kNextLevel)) << "the ad comes first";
    if (GetParam().displayFailureRate == 0.0f) {
        ASSERT_TRUE(session.RunUntil([] { return MaxSdk::IsShowingFullScreenAd(); }, 10));
        EXPECT_TRUE(session.data().game->system->AdPlaying());
        session.RunUntil([] { return false; }, 30);
        if (auto shots = ShotsFolder(); !shots.empty())
            session.Screenshot(shots + "/interstitial.png");
    }
    auto frames = session.RunUntilLogged(kNextLevel, 300);
    ASSERT_TRUE(frames);
    if (GetParam().displayFailureRate == 0.0f) {
        EXPECT_NEAR(*frames, 2.0f * 60.0f - 30.0f, 5.0f) << "the ad closes after its 2 s";
    }
    EXPECT_EQ(displayed, GetParam().displayFailureRate == 0.0f ? 1 : 0);
    EXPECT_FALSE(session.data().game->system->AdPlaying());
    // A watched ad counts toward the conversion value; one that failed to show does not.
    EXPECT_EQ(session.data().game->system->saveData()->interstitialCount, displayed);
    EXPECT_EQ(Recorded("zp_revenue"), GetParam().revenue);
    EXPECT_EQ(Recorded("zp_error"), GetParam().errors);
    EXPECT_TRUE(session.exceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdBreak,
                         // The banner, up since the SDK became ready, has paid its impression too.
                         ::testing::Values(BreakCase{"ad shown",
                                                     0.0f,
                                                     {"zp_revenue placement=banner revenue=0.004",
                                                      "zp_revenue placement=interstitial revenue=0.004"},
                                                     {}},
                                           BreakCase{"display failure",
                                                     1.0f,
                                                     {"zp_revenue placement=banner revenue=0.004"},
                                                     {"zp_error arg=AddService.InterstitialDisplayFailed"}}),
                         [](const auto& info) { return CaseNameOf(info.param.name); });

// An ad that never closes, after the level was failed by a player who has cleared one before: the emergency
// button comes up over it after 5 s, a tap on it ends the wait, and the same level starts again.
TEST(AdBreakStuckAd, TheEmergencyButtonOverAStuckAdLetsThePlayerGoOn) {
    engine::sdk::AdNetworkSettings network;
    network.initializationDelay = 0.1f;
    network.loadLatency = 0.5f;
    network.adDuration = 0.0f;
    network.closeButtonDelay = -1.0f;
    MaxSdk::Configure(network);
    AdKeysSlowstrike::settingsFile = SLOWSTRIKE_SOURCE_DIR "/settings/ad_keys.json";
    NoPacing noPacing;
    // A player who has cleared a level before: a new one meets no ad before the first clear.
    LevelSession session("AdBreakStuckAd", R"({"level":0,"totalLevel":1})");
    ASSERT_TRUE(session.RunUntilLogged("[Level.CoDamage]", 2400)) << "the enemy's strike";
    ASSERT_TRUE(session.RunUntil([] { return MaxSdk::IsShowingFullScreenAd(); }, 600)) << "the interstitial";
    Pelto::HyperCasual::AdService& ads = *session.data().game->system->adService;
    GameObject* button = ads.emergencyNextButton->gameObject();
    session.RunUntil([] { return false; }, 4 * 60 + 45);
    EXPECT_FALSE(button->activeInHierarchy()) << "not before 5 s";
    ASSERT_TRUE(session.RunUntil([&] { return button->activeInHierarchy(); }, 20));
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/stuck-ad-emergency-button.png");
    int attempts = session.Count("[GameManager.CoStartLevel] Level:0");
    Vector2 at = engine::RectTransform::Of(button)->screenRect().center();
    session.PointerDown(at);
    session.Frame();
    session.PointerUp(at);
    session.Frame();
    EXPECT_FALSE(ads.Playing);
    EXPECT_TRUE(ads.LastAdShown);
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_TRUE(
        session.RunUntil([&] { return session.Count("[GameManager.CoStartLevel] Level:0") > attempts; }, 5));
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
