#include <gmock/gmock.h>

#include "MaxSdkFixture.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace {

using engine::sdk::AdNetworkSettings;
using engine::sdk::ConsentDialogState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

AdNetworkSettings Network() {
    AdNetworkSettings settings;
    settings.initializationDelay = 0.5f;
    settings.loadLatency = 0.5f;
    settings.adDuration = 3.0f;
    settings.closeButtonDelay = 1.0f;
    settings.revenuePerImpression = 0.25;
    return settings;
}

TEST(AdNetworkSettingsFile, MissingKeysKeepTheirDefaultsAndBadValuesNameTheFileAndKey) {
    AdNetworkSettings settings = AdNetworkSettings::Parse(
        R"({"fillRate": 0.5, "countryCode": "CN", "consentDialogState": "Applies", "seed": 7})", "net.json");
    EXPECT_EQ(settings.fillRate, 0.5f);
    EXPECT_EQ(settings.countryCode, "CN");
    EXPECT_EQ(settings.consentDialogState, ConsentDialogState::Applies);
    EXPECT_EQ(settings.seed, 7u);
    EXPECT_EQ(settings.loadLatency, AdNetworkSettings{}.loadLatency);

    struct Bad {
        const char* text;
        const char* message;
    };
    // The expected messages are fragments, so text after them, such as the JSON library's own
    // explanation, may vary. "fillrate" differs from a real key in case alone. 1e400 is
    // well-formed JSON but overflows a double, so the parser refuses it before the range check on
    // fillRate can.
    for (Bad bad : {Bad{R"({"fillRate": 1.5})", R"(net.json: "fillRate" must lie in [0, 1], got 1.5)"},
                    Bad{R"({"loadLatency": -1})", R"(net.json: "loadLatency" must not be negative, got -1)"},
                    Bad{R"({"seed": -3})", R"(net.json: "seed" must be a whole number of at least 0)"},
                    Bad{R"({"consentDialogState": "yes"})", R"(net.json: "consentDialogState" must be)"},
                    Bad{R"({"fillrate": 1})", R"(net.json: "fillrate" is not a setting of the ad network)"},
                    Bad{R"([1, 2])", "net.json: must hold a JSON object"}, Bad{"{", "net.json: not JSON"},
                    Bad{R"({"fillRate": 1e400})", "net.json: not JSON ([json.exception.out_of_range.406]"}}) {
        try {
            // A Parse that returns normally reaches ADD_FAILURE, which records the text and lets
            // the loop go on to the remaining rows.
            AdNetworkSettings::Parse(bad.text, "net.json");
            ADD_FAILURE() << bad.text << " was accepted";
        } catch (const engine::sdk::AdNetworkSettingsError& error) {
            EXPECT_THAT(error.what(), HasSubstr(bad.message));
        }
    }
    // A file that cannot be read must give the same exception type as bad content, so one handler
    // covers both.
    EXPECT_THROW(AdNetworkSettings::Load("/nonexistent/net.json"), engine::sdk::AdNetworkSettingsError);
}

TEST_F(MaxSdkTest,
       InitialisesAfterItsDelayWithTheNetworksConfigurationAndNeverWithoutAKeyAndReportsAgainWhenAsked) {
    AdNetworkSettings settings = Network();
    settings.countryCode = "DE";
    settings.consentDialogState = ConsentDialogState::Applies;
    MaxSdk::Configure(settings);
    // No key is set yet, so the attempt ends in one error line. Waiting 5 s, ten times the delay,
    // shows that no initialisation was left pending.
    MaxSdk::InitializeSdk();
    Advance(5.0f);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    EXPECT_THAT(errors, ElementsAre("[MaxSdk] no SDK key: the SDK cannot be initialised"));

    std::vector<engine::sdk::SdkConfiguration> reported;
    MaxSdk::OnSdkInitializedEvent.Add([&](const engine::sdk::SdkConfiguration& c) { reported.push_back(c); });
    MaxSdk::SetSdkKey("k");
    MaxSdk::InitializeSdk();
    Advance(0.4f);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    Advance(0.2f);
    ASSERT_TRUE(MaxSdk::IsInitialized());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].countryCode, "DE");
    EXPECT_EQ(reported[0].consentDialogState, ConsentDialogState::Applies);
    // Asking again once initialised repeats the report without a second delay: an update of zero
    // seconds is enough to deliver it.
    MaxSdk::InitializeSdk();
    MaxSdk::Update(0.0f);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_TRUE(MaxSdk::IsInitialized());
}

TEST_F(MaxSdkTest, UserConsentIsKeptAcrossRestarts) {
    EXPECT_FALSE(MaxSdk::IsUserConsentSet());
    EXPECT_FALSE(MaxSdk::HasUserConsent());
    MaxSdk::SetHasUserConsent(true);
    // Reset and Reload stand in for a restart, so the answers below have to come from the stored
    // preferences and not from memory.
    MaxSdk::Reset();
    engine::PlayerPrefs::Reload();
    EXPECT_TRUE(MaxSdk::IsUserConsentSet());
    EXPECT_TRUE(MaxSdk::HasUserConsent());
}

TEST_F(MaxSdkTest, LoadsFillAfterTheLatencyFailWithoutFillAndFailOffline) {
    AdNetworkSettings settings = Network();
    Initialize(settings);
    Record(MaxSdk::Interstitial, "inter");
    MaxSdk::LoadInterstitial("a");
    Advance(0.4f);
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("a"));
    Advance(0.2f);
    EXPECT_TRUE(MaxSdk::IsInterstitialReady("a"));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("b"));

    // New settings apply to loads started after Configure, with no new initialisation.
    settings.fillRate = 0.0f;
    MaxSdk::Configure(settings);
    MaxSdk::LoadInterstitial("b");
    Advance(0.6f);
    engine::Application::reachabilityOverride = engine::NetworkReachability::NotReachable;
    // Fill goes back to 1 so that the failure of "c" can come from the missing connection alone,
    // hence -1009 and not the 204 of an unfilled request.
    settings.fillRate = 1.0f;
    MaxSdk::Configure(settings);
    MaxSdk::LoadInterstitial("c");
    Advance(0.6f);
    EXPECT_THAT(events,
                ElementsAre("inter loaded a", "inter load failed 204 b", "inter load failed -1009 c"));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("c"));
}

// A half-filled network: which loads fill is fixed by the settings' seed and the caller's stream.
TEST_F(MaxSdkTest, AReseededNetworkRepeatsItsChancesForTheSameStream) {
    AdNetworkSettings settings = Network();
    settings.fillRate = 0.5f;
    Initialize(settings);
    Record(MaxSdk::Interstitial, "inter");
    int round = 0;
    // Fresh ad units each round: one that is loaded already would not load again.
    auto outcomes = [&](std::uint64_t stream) {
        // Reseeding comes first, so the pattern does not depend on how many chances earlier rounds
        // have used up.
        MaxSdk::Reseed(stream);
        events.clear();
        ++round;
        std::string filled;
        // Sixteen loads at a fill rate of 0.5 give one sign each, a pattern long enough that two
        // different streams are unlikely to agree by chance.
        for (int i = 0; i < 16; ++i) {
            std::string unit = std::to_string(round) + "-" + std::to_string(i);
            MaxSdk::LoadInterstitial(unit);
            Advance(0.6f);
            filled += MaxSdk::IsInterstitialReady(unit) ? '+' : '-';
        }
        return filled;
    };
    std::string first = outcomes(11);
    EXPECT_EQ(outcomes(11), first);
    EXPECT_NE(outcomes(12), first);
}

TEST_F(MaxSdkTest, AShownAdPaysAndClosesByItselfOrByItsCloseButton) {
    Initialize(Network());
    Record(MaxSdk::Interstitial, "inter");
    MaxSdk::LoadInterstitial("a");
    Advance(0.6f);
    MaxSdk::ShowInterstitial("a");
    // Showing uses the loaded ad up at once, before time moves, so the unit must be loaded again
    // for its next show.
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("a"));
    Advance(0.02f);
    EXPECT_TRUE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_FALSE(MaxSdk::IsCloseButtonShown());
    // At 0.02 s the ad takes clicks but cannot be closed. The next wait reaches 1.12 s, past the 1
    // s close delay, and the last one 3.12 s, past the 3 s duration, so the ad ends without
    // CloseAd.
    MaxSdk::ClickAd();
    MaxSdk::CloseAd();  // no close button yet: nothing happens
    Advance(1.1f);
    EXPECT_TRUE(MaxSdk::IsCloseButtonShown());
    Advance(2.0f);
    EXPECT_FALSE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_THAT(events, ElementsAre("inter loaded a", "inter displayed a", "inter revenue 0.250000 a",
                                    "inter clicked a", "inter hidden a"));

    events.clear();
    MaxSdk::LoadInterstitial("a");
    Advance(0.6f);
    MaxSdk::ShowInterstitial("a");
    // 1.2 s lies between the close delay and the duration, so it is CloseAd that ends the ad,
    // within the call and with no further Advance.
    Advance(1.2f);
    MaxSdk::CloseAd();
    EXPECT_FALSE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_THAT(events, ElementsAre("inter loaded a", "inter displayed a", "inter revenue 0.250000 a",
                                    "inter hidden a"));
}

TEST_F(MaxSdkTest, ShowsThatCannotHappenReportADisplayFailure) {
    AdNetworkSettings settings = Network();
    settings.displayFailureRate = 1.0f;
    Initialize(settings);
    Record(MaxSdk::Interstitial, "inter");
    // Even with a failure rate of 1, a unit that was not loaded reports -24; the forced failure,
    // -23, is for an ad that was ready.
    MaxSdk::ShowInterstitial("never-loaded");
    Advance(0.1f);
    MaxSdk::LoadInterstitial("a");
    Advance(0.6f);
    MaxSdk::ShowInterstitial("a");
    Advance(0.1f);
    EXPECT_FALSE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_THAT(events, ElementsAre("inter display failed -24 never-loaded", "inter loaded a",
                                    "inter display failed -23 a"));
}

TEST_F(MaxSdkTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    AdNetworkSettings settings = Network();
    Initialize(settings);
    Record(MaxSdk::Rewarded, "rewarded");
    MaxSdk::LoadRewardedAd("r");
    Advance(0.6f);
    MaxSdk::ShowRewardedAd("r");
    Advance(3.2f);
    MaxSdk::LoadRewardedAd("r");
    Advance(0.6f);
    MaxSdk::ShowRewardedAd("r");
    // 1.5 s is past the close delay but only half the duration: CloseAd is accepted and the
    // revenue still counts, but no reward event comes before the hidden one.
    Advance(1.5f);
    MaxSdk::CloseAd();
    EXPECT_THAT(events,
                ElementsAre("rewarded loaded r", "rewarded displayed r", "rewarded revenue 0.250000 r",
                            "rewarded reward r", "rewarded hidden r", "rewarded loaded r",
                            "rewarded displayed r", "rewarded revenue 0.250000 r", "rewarded hidden r"));
}

TEST_F(MaxSdkTest, InARunningSceneAdsAreCanvasesOverEverythingAndTheSdkStepsItself) {
    engine::Scene scene("ads");
    engine::Scene::SetActive(&scene);
    engine::FrameLoop loop(scene);
    AdNetworkSettings settings = Network();
    settings.adDuration = 0.0f;  // only the close button ends it
    MaxSdk::Configure(settings);
    MaxSdk::SetSdkKey("k");
    MaxSdk::InitializeSdk();
    // Time passes in 0.1 s frames through the loop. Nothing here calls Update or Advance, so
    // reaching the initialised state shows that the frames drive the SDK.
    auto frames = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.1f)
            loop.RunFrame(0.1f);
    };
    frames(0.6f);
    ASSERT_TRUE(MaxSdk::IsInitialized());
    MaxSdk::CreateBanner("b", engine::sdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor("b", engine::Color(1, 1, 1, 0.8f));
    MaxSdk::ShowBanner("b");
    MaxSdk::LoadInterstitial("a");
    frames(0.6f);
    MaxSdk::ShowInterstitial("a");
    frames(1.2f);
    ASSERT_TRUE(MaxSdk::IsShowingFullScreenAd());

    std::vector<std::string> canvases;
    for (engine::Canvas* canvas : engine::Canvas::SortedCanvases(scene))
        canvases.push_back(canvas->gameObject()->GetName() + " " + std::to_string(canvas->sortingOrder));
    // Both canvases have sorting order 32000, so their place in the list tells them apart: the
    // full-screen ad comes last, which is why back() below picks it.
    EXPECT_THAT(canvases, ElementsAre("[MaxSdk] Banner 32000", "[MaxSdk] FullScreenAd 32000"));
    engine::GameObject* close = nullptr;
    for (engine::Button* button :
         engine::Canvas::SortedCanvases(scene).back()->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->GetName() == "CloseButton")
            close = button->gameObject();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    // Going through the button's own onClick, in place of MaxSdk::CloseAd, checks that the button
    // is wired to closing. The banner's canvas is the one left afterwards.
    close->GetComponent<engine::Button>()->onClick.Invoke();
    frames(0.1f);
    EXPECT_FALSE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_EQ(engine::Canvas::SortedCanvases(scene).size(), 1u);

    MaxSdk::ShowMediationDebugger();
    EXPECT_TRUE(MaxSdk::IsMediationDebuggerShown());
    // The scene is a local object, so it must stop being the active one before it goes out of
    // scope, or the active pointer would outlive it.
    MaxSdk::Reset();
    scene.Clear();
    engine::Scene::SetActive(nullptr);
}

TEST_F(MaxSdkTest, AttributionStandInsKeepWhatTheyAreSent) {
    // Instances are told apart by key: repeated lookups of "key-a" reach the same one, so its
    // values gather in order as 6, 7.
    engine::sdk::Tenjin::GetInstance("key-a").UpdatePostbackConversionValue(6);
    engine::sdk::Tenjin::GetInstance("key-a").UpdatePostbackConversionValue(7);
    EXPECT_THAT(engine::sdk::Tenjin::GetInstance("key-a").conversionValues(), ElementsAre(6, 7));
    EXPECT_TRUE(engine::sdk::Tenjin::GetInstance("key-b").conversionValues().empty());
    engine::sdk::Adjust::Start({"abcdefghijkl", engine::sdk::Adjust::Environment::Production});
    EXPECT_EQ(engine::sdk::Adjust::startCount(), 1);
    EXPECT_EQ(engine::sdk::Adjust::lastConfig().appToken, "abcdefghijkl");
    // The token can be read back from the configuration, yet must not appear in a log line, even
    // as part of a longer one.
    for (const std::string& line : lines)
        EXPECT_THAT(line, ::testing::Not(HasSubstr("abcdefghijkl")));
}

}  // namespace
