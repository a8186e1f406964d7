/*
 * Checks how the ad service starts, loads, shows and reports ads, by advancing the fixture's
 * frames and reading the service's timers and flags, the log and the recorded events. A test sets
 * up `network`, calls Start() and, if it needs an ad on screen, waits for one to be ready and
 * shows it through CoShow, whose ShowRun tells when the wait was over. The parameterised tests
 * keep their inputs and expected results side by side in a case struct. Conversion values are
 * covered from two sides: the arithmetic alone, and the rules for sending them to attribution.
 */
#include <gmock/gmock.h>
#include <limits>

#include "AdServiceFixture.h"
#include "CaseName.h"
#include "services/system/DateTimeText.h"

namespace {

using engine::sdk::ConsentDialogState;
using ::testing::ElementsAre;

// Shows an ad through the service's routine, as the level loop does, and notes when it ended.
struct ShowRun {
    // Held by shared_ptr in both the test and the routine, so the flag stays valid whichever of
    // them finishes first.
    bool ended = false;
};
// The parameters are taken by value because a coroutine outlives the call that starts it.
// StartCoroutine runs it up to its first real wait, so a refused show has set `ended` before the
// next frame.
Routine CoShow(Pelto::HyperCasual::AdService* service, std::shared_ptr<ShowRun> run, bool rewarded) {
    if (rewarded)
        co_yield service->CoShowRewarded();
    else
        co_yield service->CoShowInterstitial();
    run->ended = true;
}

// The country, earlier consent and dialog state are inputs; the last two fields are what the
// service should conclude from them.
struct StartCase {
    const char* name;
    const char* countryCode;
    bool consentGiven;
    ConsentDialogState consentDialogState;
    bool inChina;
    bool needDialog;
};
class AdServiceStart : public AdServiceTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdServiceStart, ReadsTheCountryAndTheConsentStateOnceTheSdkIsReady) {
    const StartCase& c = GetParam();
    network.countryCode = c.countryCode;
    network.consentDialogState = c.consentDialogState;
    // Set only when the case asks for it; otherwise consent stays as MaxSdk::Reset left it in
    // SetUp.
    if (c.consentGiven)
        MaxSdk::SetHasUserConsent(true);
    Start();
    EXPECT_EQ(service->IsInChina, c.inChina);
    EXPECT_EQ(service->NeedGdprDialog, c.needDialog);
    std::string code = c.countryCode;
    // The service logs the code in upper case, so "China" is expected as "CountryCode: CHINA
    // isInChina=True".
    std::transform(code.begin(), code.end(), code.begin(), ::toupper);
    EXPECT_TRUE(Logged("CountryCode: " + code + " isInChina=" + (c.inChina ? "True" : "False")));
    EXPECT_TRUE(Logged("Dummy of FBAdSettingsBridgeSetAdvertiserTrackingEnabled() called."));
    // The first interstitial is queued at once; no rewarded ad until one is asked for.
    EXPECT_TRUE(service->IsInterstitialQueued());
    EXPECT_EQ(service->rewardedLoadTimer(), AdService::kIdle);
}

// China is expected from three spellings: a two-letter code, a three-letter code and the name. The
// dialog is needed only where consent applies and has not been given: yes for "CA", no for "DE"
// with consent, and no for "US", whose state is unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdServiceStart,
    ::testing::Values(
        StartCase{"lower_case_cn", "cn", false, ConsentDialogState::DoesNotApply, true, false},
        StartCase{"three_letters", "CHN", false, ConsentDialogState::DoesNotApply, true, false},
        StartCase{"the_name", "China", false, ConsentDialogState::Unknown, true, false},
        StartCase{"canada_where_consent_applies", "CA", false, ConsentDialogState::Applies, false, true},
        StartCase{"consent_already_given", "DE", true, ConsentDialogState::Applies, false, false},
        StartCase{"state_unknown", "US", false, ConsentDialogState::Unknown, false, false}),
    [](const auto& info) { return CaseNameOf(info.param.name); });

// Builds the service by hand, because Start() would initialise the SDK. Two seconds is ten times
// the initialisation delay, so an initialisation begun by the service itself would show up.
TEST_F(AdServiceTest, NothingHappensBeforeTheSdkIsInitialised) {
    MaxSdk::Configure(network);
    auto* object = GameObject::Create("AdService", &scene);
    service = object->AddComponent<AdService>();
    object->AddComponent<AdServiceDriver>()->service = service;
    service->StartCoroutine(service->CoStart(nullptr, nullptr));
    Frames(2.0f);
    EXPECT_EQ(service->adKeys(), nullptr);
    EXPECT_FALSE(service->InterstitialReady());
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, false));
    // No frame has run since StartCoroutine: with no ad ready, the show ends without waiting.
    EXPECT_TRUE(run->ended);
    EXPECT_FALSE(service->LastAdShown);
}

// The wait doubles with each failure in a row, from 2 s at the first to 64 s at the sixth, and
// stays there. A successful load sets the count back to zero.
TEST_F(AdServiceTest, FailedLoadsBackOffUpTo64SecondsAndASuccessStartsAgainAt2) {
    network.fillRate = 0.0f;
    network.loadLatency = 0.1f;
    network.adDuration = 0.5f;
    Start();
    std::vector<float> waits;
    // Reads the timer inside the failure event, so it relies on the service having handled the
    // failure first and already set the new wait.
    MaxSdk::Interstitial.OnAdLoadFailedEvent.Add([&](const std::string&, const engine::sdk::ErrorInfo&) {
        waits.push_back(service->interstitialLoadTimer());
    });
    // The seven waits before the eighth failure add up to 190 s, more than the default limit
    // allows.
    RunUntil([&] { return waits.size() == 8; }, 400.0f);
    EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64, 64));
    EXPECT_TRUE(Logged("Interstitial Load Failed: 3 t=8"));

    network.fillRate = 1.0f;
    MaxSdk::Configure(network);
    // The last failure left a 64 s wait running, and the refilled network is not asked again until
    // it is over.
    RunUntil([&] { return service->InterstitialReady(); }, 100.0f);
    EXPECT_EQ(service->interstitialLoadFailCount(), 0);
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, false));
    // Changed while the ad is still on screen, so that the load following it fails and begins a
    // new series.
    network.fillRate = 0.0f;
    MaxSdk::Configure(network);
    RunUntil([&] { return run->ended; });
    // Drops the eight waits of the first series; the next entry must be 2, not another 64.
    waits.clear();
    RunUntil([&] { return waits.size() == 1; });
    EXPECT_THAT(waits, ElementsAre(2));
}

TEST_F(AdServiceTest, OfflineNoLoadIsSentAndItIsRetriedEvery2Seconds) {
    // Set before Start(), because the first interstitial is queued as soon as the SDK is ready.
    engine::Application::reachabilityOverride = engine::NetworkReachability::NotReachable;
    Start();
    int sdkFailures = 0;
    MaxSdk::Interstitial.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const engine::sdk::ErrorInfo&) { ++sdkFailures; });
    Frames(7.0f);
    // Tries at about 0, 2, 4 and 6 s make four in 7 s. They all log failure 1, so being offline
    // does not lengthen the wait as failed loads do.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Interstitial Load Failed: 1 t=2"), 4);
    EXPECT_FALSE(Logged("LoadInterstitial"));
    EXPECT_EQ(sdkFailures, 0);

    engine::Application::reachabilityOverride.reset();
    RunUntil([&] { return service->InterstitialReady(); });
}

TEST_F(AdServiceTest, APendingRewardedLoadHoldsTheInterstitialCountdown) {
    network.loadLatency = 2.0f;
    Start();
    // Asked for before another frame runs, while the interstitial is queued but not yet sent.
    service->LoadRewarded();
    // At 1.5 s the rewarded load, which takes 2 s, is still under way, and the interstitial timer
    // has not moved from its queued value.
    Frames(1.5f);
    EXPECT_TRUE(service->IsRewardedLoading());
    EXPECT_FLOAT_EQ(service->interstitialLoadTimer(), AdService::kQueueNow);
    EXPECT_FALSE(Logged("LoadInterstitial"));
    RunUntil([&] { return service->RewardedReady(); });
    RunUntil([&] { return service->InterstitialReady(); });

    // Asking again while one is ready changes nothing.
    service->LoadRewarded();
    EXPECT_TRUE(service->RewardedReady());
    // Longer than the 2 s latency, so a second load would have had time to start and finish; the
    // log must still hold just one.
    Frames(3.0f);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadRewarded"), 1);
}

struct StuckCase {
    const char* name;
    float adDuration;  // 0: the ad never closes by itself
    bool emergencyButton;
};
class AdServiceStuckAd : public AdServiceTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(AdServiceStuckAd, TheEmergencyButtonComesOnlyAfterFiveSecondsOfAd) {
    // The fixture's negative closeButtonDelay stays in force, so an ad with a duration of 0
    // remains until the emergency button ends the wait.
    network.adDuration = GetParam().adDuration;
    Start();
    RunUntil([&] { return service->InterstitialReady(); });
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, false));
    EXPECT_TRUE(service->Playing);
    // Gathered over all the frames, since a check at the end would miss a button that appeared and
    // went away again.
    bool everShown = false;
    // Stops a little short of 5 s to leave room for frame rounding. The 3 s ad ends the loop
    // early.
    for (float t = 0.0f; t < 4.8f && !run->ended; t += kFrame) {
        loop.RunFrame(kFrame);
        everShown = everShown || EmergencyButtonShown();
    }
    EXPECT_FALSE(everShown);
    if (GetParam().emergencyButton) {
        // Brings the time to about 5.3 s, just past the moment the button is due.
        Frames(0.5f);
        ASSERT_TRUE(EmergencyButtonShown());
        EXPECT_FALSE(run->ended);
        service->emergencyNextButton->onClick.Invoke();
        // The click is only noticed when the waiting routine runs again, which takes one frame.
        Frames(kFrame);
        EXPECT_TRUE(run->ended);
    } else {
        RunUntil([&] { return run->ended; });
    }
    EXPECT_FALSE(service->Playing);
    // Holds for both cases: an ad left by the emergency button still counts as shown.
    EXPECT_TRUE(service->LastAdShown);
    EXPECT_FALSE(EmergencyButtonShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdServiceStuckAd,
                         ::testing::Values(StuckCase{"closes_after_3_seconds", 3.0f, false},
                                           StuckCase{"never_closes", 0.0f, true}),
                         [](const auto& info) { return CaseNameOf(info.param.name); });

TEST_F(AdServiceTest, AShowRequestWhileAnAdPlaysEndsAtOnce) {
    Start();
    RunUntil([&] { return service->InterstitialReady(); });
    auto first = std::make_shared<ShowRun>();
    auto second = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, first, false));
    service->StartCoroutine(CoShow(service, second, true));
    // Checked before any frame runs: the second request neither waits for the first ad nor ends
    // it, as `Playing` confirms.
    EXPECT_TRUE(second->ended);
    EXPECT_TRUE(service->Playing);
    RunUntil([&] { return first->ended; });
}

// `events` lists the full expected text of the revenue events; an impression that earns nothing
// must leave no event, not one with a zero.
struct RevenueCase {
    const char* name;
    double revenue;
    std::vector<std::string> events;
};
class AdServiceRevenue : public AdServiceTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AdServiceRevenue, ReportsPositiveRevenueWithItsPlacement) {
    network.revenuePerImpression = GetParam().revenue;
    network.adDuration = 1.0f;
    Start();
    RunUntil([&] { return service->InterstitialReady(); });
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, false));
    RunUntil([&] { return run->ended; });
    EXPECT_EQ(AnalyticsEvents("zp_revenue"), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdServiceRevenue,
    ::testing::Values(RevenueCase{"a_cent", 0.01, {"zp_revenue placement=interstitial revenue=0.01"}},
                      RevenueCase{"nothing", 0.0, {}}),
    [](const auto& info) { return CaseNameOf(info.param.name); });

TEST_F(AdServiceTest, ADisplayFailureIsReportedEndsTheWaitAndLoadsAgain) {
    network.displayFailureRate = 1.0f;
    Start();
    RunUntil([&] { return service->InterstitialReady(); });
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, false));
    // The ad never opens, so there is no closing to wait for; the failure itself has to release
    // the routine.
    RunUntil([&] { return run->ended; });
    EXPECT_FALSE(service->Playing);
    EXPECT_FALSE(service->LastAdShown);
    EXPECT_THAT(AnalyticsEvents("zp_error"),
                ElementsAre("zp_error arg=AddService.InterstitialDisplayFailed"));
    // The failed ad is used up, so becoming ready again means that a new one was loaded.
    RunUntil([&] { return service->InterstitialReady(); });
}

// `loadsAgain` also gives the expected reward, as its opposite: a player who got the reward needs
// no new ad, one who did not may try again.
struct RewardCase {
    const char* name;
    float rewardRate;
    bool loadsAgain;
};
class AdServiceRewarded : public AdServiceTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdServiceRewarded, AfterARewardedAdANewOneIsLoadedOnlyWhenNoRewardWasReceived) {
    network.rewardRate = GetParam().rewardRate;
    network.adDuration = 1.0f;
    Start();
    // Rewarded ads are loaded only on request; without this line the wait below would run into its
    // limit.
    service->LoadRewarded();
    RunUntil([&] { return service->RewardedReady(); });
    auto run = std::make_shared<ShowRun>();
    service->StartCoroutine(CoShow(service, run, true));
    RunUntil([&] { return run->ended; });
    EXPECT_EQ(service->LastRewardedReceived, !GetParam().loadsAgain);
    EXPECT_TRUE(service->LastAdShown);
    EXPECT_EQ(service->IsRewardedQueued(), GetParam().loadsAgain);
    // The impression is paid whether or not the reward was received, so both cases expect the same
    // event.
    EXPECT_EQ(AnalyticsEvents("zp_revenue"),
              std::vector<std::string>{"zp_revenue placement=rewarded revenue=0.01"});
}

INSTANTIATE_TEST_SUITE_P(Cases, AdServiceRewarded,
                         ::testing::Values(RewardCase{"rewarded", 1.0f, false},
                                           RewardCase{"not_rewarded", 0.0f, true}),
                         [](const auto& info) { return CaseNameOf(info.param.name); });

struct ConversionCase {
    int interstitials;
    int rewarded;
    int value;
};
// Needs neither scene nor SDK, because CalcConversionValue is static and works from the two counts
// alone.
class ConversionValue : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionValue, CountsRewardedAdsAsOnePointFourAndSaturatesAt63) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(Pelto::HyperCasual::AdService::CalcConversionValue(c.interstitials, c.rewarded), c.value)
        << c.interstitials << " interstitials, " << c.rewarded << " rewarded";
}

constexpr int kIntMax = std::numeric_limits<int>::max();
// The pair 62 and 63 checks that the cap does not set in early. 1533916891 × 1.4 is about
// 2147483647.4, just past the largest int, so the cap has to be applied before the conversion to
// int.
INSTANTIATE_TEST_SUITE_P(Counts, ConversionValue,
                         ::testing::Values(ConversionCase{0, 0, 0}, ConversionCase{3, 2, 6},
                                           ConversionCase{60, 10, 63}, ConversionCase{63, 0, 63},
                                           ConversionCase{62, 0, 62}, ConversionCase{1000, 1000, 63},
                                           // Counts whose float sum would wrap when rounded to an int.
                                           ConversionCase{0, 1533916891, 63}, ConversionCase{kIntMax, 0, 63},
                                           ConversionCase{0, kIntMax, 63},
                                           ConversionCase{kIntMax, kIntMax, 63}));

// This game has no rewarded unit: asking for a rewarded ad must neither start a load that can
// never end nor hold the interstitial countdown behind it.
TEST_F(AdServiceTest, LoadRewardedWithoutARewardedUnitDoesNothing) {
    // Changed before Start(), so the service has this value from its first frame; TearDown
    // restores the key for later tests.
    TestAdKeys::rewarded = "";
    Start();
    service->LoadRewarded();
    EXPECT_FALSE(service->IsRewardedQueued());
    // The interstitial takes about half a second to load, so a countdown held up by a rewarded
    // load would show here as a timeout.
    RunUntil([&] { return service->InterstitialReady(); }, 10.0f);
    EXPECT_FALSE(Logged("LoadRewarded"));
}

TEST_F(AdServiceTest, ConversionValuesGoOutOnlyDuringTheFirstDayAndOnlyWithAnAttributionKey) {
    Start();
    auto now = std::chrono::system_clock::now();
    // 23 and 25 hours lie an hour either side of the one-day limit, so the time the test takes
    // cannot change the outcome. Only the first two calls are sent, as 6 and 63; the old date and
    // the unreadable one are dropped without an error.
    service->TryUpdateConversionValue(3, 2, Pelto::FormatEnUsGeneralDateTime(now - std::chrono::hours(23)));
    service->TryUpdateConversionValue(60, 10, Pelto::FormatEnUsGeneralDateTime(now));
    service->TryUpdateConversionValue(1, 0, Pelto::FormatEnUsGeneralDateTime(now - std::chrono::hours(25)));
    service->TryUpdateConversionValue(1, 0, "not a date");
    EXPECT_THAT(engine::sdk::Tenjin::GetInstance("test-attribution-key").conversionValues(),
                ElementsAre(6, 63));
    EXPECT_TRUE(Logged("Update ConversionValue: 6"));

    // With no attribution key, even a date within the first day must send nothing. The count stays
    // at 1, the instance made for the test key, so no second one was created.
    TestAdKeys::tenjin = std::nullopt;
    auto* other = GameObject::Create("Other", &scene)->AddComponent<AdService>();
    other->TryUpdateConversionValue(3, 2, Pelto::FormatEnUsGeneralDateTime(now));
    EXPECT_EQ(engine::sdk::Tenjin::InstanceCount(), 1);
}

}  // namespace
