/*
 * Checks two ad wrappers that report through the same set of callbacks: one drives the ad SDK, the
 * other imitates ads with images in a scene. Recording builds callbacks that append a line to a
 * vector, so a test can compare what the game would hear and in which order. SDK tests set up the
 * network, build the wrapper, let the initialisation delay pass, and then start, load and show.
 * The imitation moves only when Step advances time and calls Update, and its random draws come
 * from a fixed seed.
 */
#include <gmock/gmock.h>

#include "AdServiceFixture.h"
#include "CaseName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "random/GameRandom.h"
#include "services/ads/MaxSdkWrapper.h"
#include "services/ads/MaxSdkWrapperDummy.h"

namespace {

using engine::sdk::ConsentDialogState;
using engine::sdk::MaxSdk;
using Pelto::MaxSdkWrapperBase;
using ::testing::ElementsAre;

// Callbacks that write down what they hear, in order.
MaxSdkWrapperBase::Callbacks Recording(std::vector<std::string>& heard) {
    // Each callback keeps a reference to the vector and a copy of the text pointer. The vector
    // must therefore outlive the wrapper, which holds when it is a fixture member and the wrapper
    // a local of the test; the texts are string literals and live throughout.
    auto note = [&heard](const char* what) { return [&heard, what] { heard.push_back(what); }; };
    auto revenue = [&heard](const char* what) {
        return [&heard, what](double value) {
            // The {} format prints the shortest text that gives the same double, so 0.25 is heard
            // as "interstitial revenue 0.25", without trailing zeros.
            heard.push_back(std::string(what) + " " + fmt::format("{}", value));
        };
    };
    MaxSdkWrapperBase::Callbacks callbacks;
    callbacks.OnBannerLoaded = note("banner loaded");
    callbacks.OnBannerClicked = note("banner clicked");
    callbacks.OnBannerRevenuePaid = revenue("banner revenue");
    callbacks.OnInterstitialLoadFailed = note("interstitial load failed");
    callbacks.OnInterstitialFailedToDisplay = note("interstitial display failed");
    callbacks.OnInterstitialDisplayed = note("interstitial displayed");
    callbacks.OnInterstitialClicked = note("interstitial clicked");
    callbacks.OnInterstitialHidden = note("interstitial hidden");
    callbacks.OnInterstitialRevenuePaid = revenue("interstitial revenue");
    callbacks.OnRewardedLoadFailed = note("rewarded load failed");
    callbacks.OnRewardedFailedToDisplay = note("rewarded display failed");
    callbacks.OnRewardedDisplayed = note("rewarded displayed");
    callbacks.OnRewardedClicked = note("rewarded clicked");
    callbacks.OnRewardedReceivedReward = note("rewarded reward");
    callbacks.OnRewardedHidden = note("rewarded hidden");
    callbacks.OnRewardedRevenuePaid = revenue("rewarded revenue");
    return callbacks;
}

class MaxSdkWrapperTest : public AdServiceTest {
protected:
    // The network is configured before the wrapper is built, so a test must change its settings
    // before calling this. The frames run a tenth of a second past the initialisation delay, so
    // the SDK has had time to answer on return.
    std::unique_ptr<Pelto::MaxSdkWrapper> Make(const std::string& key, const std::string& banner = "b") {
        MaxSdk::Configure(network);
        auto wrapper = std::make_unique<Pelto::MaxSdkWrapper>(Recording(heard), key, "i", "r", banner);
        Frames(network.initializationDelay + 0.1f);
        return wrapper;
    }
    std::vector<std::string> heard;
};

TEST_F(MaxSdkWrapperTest, WithoutAKeyItIsReadyAtOnceAndNothingLoadsOrShows) {
    auto wrapper = Make("");
    EXPECT_TRUE(Logged("MaxSdkWrapper: key is empty."));
    EXPECT_TRUE(wrapper->SdkReady());
    EXPECT_FALSE(MaxSdk::IsInitialized());
    wrapper->Start();
    wrapper->LoadInterstitial();
    Frames(1.0f);
    EXPECT_FALSE(wrapper->InterstitialReady());
    EXPECT_FALSE(wrapper->StartBanner());
    EXPECT_EQ(MaxSdk::BannerCount(), 0);
}

struct ConsentCase {
    const char* name;
    ConsentDialogState state;
    // An empty value means that it is not known whether consent is needed, which is a different
    // answer from false.
    std::optional<bool> needs;
};
class MaxSdkWrapperConsent : public MaxSdkWrapperTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(MaxSdkWrapperConsent, ConsentIsRecordedOnlyOnceTheUserHasAcceptedTheDialog) {
    network.consentDialogState = GetParam().state;
    auto wrapper = Make("key");
    // An empty optional is not equal to one holding false, so the unknown case cannot pass as "not
    // needed".
    EXPECT_EQ(wrapper->NeedsGdprConsent(), GetParam().needs);
    wrapper->Start();
    // Start leaves the consent unset in all three cases, even where no consent is needed; only the
    // explicit accept below records it.
    EXPECT_FALSE(MaxSdk::IsUserConsentSet());
    wrapper->AcceptUserConsent();
    EXPECT_TRUE(MaxSdk::HasUserConsent());
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxSdkWrapperConsent,
                         ::testing::Values(ConsentCase{"unknown", ConsentDialogState::Unknown, std::nullopt},
                                           ConsentCase{"does_not_apply", ConsentDialogState::DoesNotApply,
                                                       false},
                                           ConsentCase{"applies", ConsentDialogState::Applies, true}),
                         [](const auto& info) { return CaseNameOf(info.param.name); });

TEST_F(MaxSdkWrapperTest, ReportsAShownAdThroughItsCallbacksAndAMissingAdAsALoadFailure) {
    network.revenuePerImpression = 0.25;
    network.adDuration = 1.0f;
    auto wrapper = Make("key");
    wrapper->ShowInterstitial();  // before Start: not initialised, so not ready
    wrapper->Start();
    wrapper->LoadInterstitial();
    RunUntil([&] { return wrapper->InterstitialReady(); });
    wrapper->ShowInterstitial();
    // The ad lasts one second, so a second and a half carries it past its end and the hidden
    // callback is heard.
    Frames(1.5f);
    // The loaded ad has been used up and no new load was asked for, so this show ends as a load
    // failure.
    wrapper->ShowInterstitial();
    // Three calls to show give five entries: one failure before Start, then displayed, revenue and
    // hidden for the loaded ad, then one failure for the missing ad.
    EXPECT_THAT(heard,
                ElementsAre("interstitial load failed", "interstitial displayed", "interstitial revenue 0.25",
                            "interstitial hidden", "interstitial load failed"));
}

TEST_F(MaxSdkWrapperTest, RevenueOfNothingIsNotReported) {
    network.revenuePerImpression = 0.0;
    network.adDuration = 1.0f;
    auto wrapper = Make("key");
    wrapper->Start();
    wrapper->LoadRewarded();
    RunUntil([&] { return wrapper->RewardedReady(); });
    wrapper->ShowRewarded();
    Frames(1.5f);
    // The reward is still heard when the impression earns 0.0; only the revenue entry is left out.
    EXPECT_THAT(heard, ElementsAre("rewarded displayed", "rewarded reward", "rewarded hidden"));
}

TEST_F(MaxSdkWrapperTest, TheBannerGoesUpAtTheBottomInTranslucentWhiteOnlyWithAUnitId) {
    auto without = Make("key", "");
    EXPECT_FALSE(without->StartBanner());
    EXPECT_EQ(MaxSdk::BannerCount(), 0);
    without.reset();
    // Built directly because Make would configure the SDK again. The SDK is already up from the
    // first wrapper, so one frame is enough to be ready.
    auto wrapper = std::make_unique<Pelto::MaxSdkWrapper>(Recording(heard), "key", "i", "r", "b");
    Frames(kFrame);
    EXPECT_TRUE(wrapper->SdkReady());
    // The result is false although the banner is up, as it also was without a unit id, so success
    // has to be read from IsBannerShown. The imitation returns true from the same call.
    EXPECT_FALSE(wrapper->StartBanner());
    EXPECT_TRUE(MaxSdk::IsBannerShown("b"));
    EXPECT_EQ(MaxSdk::BannerBackgroundColor("b"), Color(1, 1, 1, 0.8f));
    wrapper->HideBanner();
    EXPECT_FALSE(MaxSdk::IsBannerShown("b"));
}

// The imitation in a running scene, its chances drawn from a fixed seed.
class MaxSdkWrapperDummyTest : public AdServiceTest {
protected:
    std::unique_ptr<Pelto::MaxSdkWrapperDummy> Make(std::optional<bool> consent = std::nullopt) {
        parent = GameObject::Create("Canvas", &scene);
        auto dummy =
            std::make_unique<Pelto::MaxSdkWrapperDummy>(Recording(heard), parent->transform(), consent);
        // Seeding comes just before Start, so the draws from there on repeat from run to run. A
        // change in the number or order of draws changes what the tests below meet.
        GameRandom::Seed(7);
        dummy->Start();
        return dummy;
    }
    // Frames of the owner: time passes and the imitation updates.
    static void Step(Pelto::MaxSdkWrapperDummy& dummy, float seconds) {
        // Time moves before each update, so Update sees the new time. The loop runs whole frames
        // until the sum reaches the requested seconds, so it can overshoot by part of a frame.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            Time::Advance(kFrame);
            dummy.Update();
        }
    }
    static void LoadUntilReady(Pelto::MaxSdkWrapperDummy& dummy, bool rewarded) {
        // An imitated load can fail by chance, hence the repeated attempts. Each waits 3.1
        // seconds, just over the longest load time of 3 seconds.
        for (int attempt = 0; attempt < 20; ++attempt) {
            rewarded ? dummy.LoadRewarded() : dummy.LoadInterstitial();
            Step(dummy, 3.1f);
            if (rewarded ? dummy.RewardedReady() : dummy.InterstitialReady())
                return;
        }
        // FAIL returns from this helper only; the calling test is marked as failed but carries on.
        FAIL() << "never loaded";
    }

    GameObject* parent = nullptr;
    std::vector<std::string> heard;
};

TEST_F(MaxSdkWrapperDummyTest, BuildsARedHalfTransparentAdAndABottomBannerOverEverything) {
    auto dummy = Make();
    ASSERT_TRUE(dummy->canvas);
    EXPECT_EQ(dummy->canvas->transform()->parent(), parent->transform());
    // 32767 is the largest signed 16-bit number, so the canvas sorts above any lower order.
    EXPECT_EQ(dummy->canvas->GetComponent<engine::Canvas>()->sortingOrder, 32767);
    auto* ad = engine::RectTransform::Of(dummy->image->gameObject());
    // Anchors are fractions of the parent: 0.1 to 0.9 leaves a tenth free on each side. The
    // banner's top anchor is also 0.1, so it ends where the ad begins.
    EXPECT_EQ(ad->anchorMin, Vector2(0.1f, 0.1f));
    EXPECT_EQ(ad->anchorMax, Vector2(0.9f, 0.9f));
    auto* banner = engine::RectTransform::Of(dummy->bannerImage->gameObject());
    EXPECT_EQ(banner->anchorMax, Vector2(1.0f, 0.1f));
    EXPECT_EQ(banner->pivot, Vector2(0.5f, 0.0f));
    EXPECT_EQ(dummy->image->color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(dummy->image->gameObject()->activeSelf());
    EXPECT_TRUE(dummy->StartBanner());
    EXPECT_TRUE(dummy->bannerImage->gameObject()->activeSelf());
    dummy->OnClick(Pelto::MaxSdkWrapperDummy::regionIdBanner);
    dummy->HideBanner();
    EXPECT_FALSE(dummy->bannerImage->gameObject()->activeSelf());
    EXPECT_THAT(heard, ElementsAre("banner clicked"));
}

TEST_F(MaxSdkWrapperDummyTest, BecomesReadyAfterRandomlyManyQueriesAndOfflineKnowsNothingOfConsent) {
    auto dummy = Make(true);
    EXPECT_EQ(dummy->NeedsGdprConsent(), true);
    // The count starts at 1 for the query that finally returns true, so a result above 1 means
    // that at least the first query said no.
    int queries = 1;
    while (!dummy->SdkReady())
        ++queries;
    EXPECT_GT(queries, 1);
    EXPECT_TRUE(dummy->SdkReady());
    engine::Application::reachabilityOverride = engine::NetworkReachability::NotReachable;
    Pelto::MaxSdkWrapperDummy offline(Recording(heard), parent->transform(), true);
    EXPECT_FALSE(offline.NeedsGdprConsent().has_value());
}

TEST_F(MaxSdkWrapperDummyTest, ASecondLoadWhileOneIsUnderWayIsRefusedAsBusy) {
    auto dummy = Make();
    // Set by hand to pass over the random number of readiness queries.
    dummy->sdkReady = true;
    dummy->LoadInterstitial();
    // No time passes between the two loads, so an unchanged timer shows that the refused call did
    // not draw a new duration.
    float timer = dummy->interstitialLoadTimer;
    EXPECT_GE(timer, 0.5f);
    EXPECT_LE(timer, 3.0f);
    dummy->LoadInterstitial();
    EXPECT_TRUE(Logged("MaxSdkWrapperDummy.LoadInterstitial : busy! Loading"));
    EXPECT_EQ(dummy->interstitialLoadTimer, timer);
    EXPECT_EQ(dummy->interstitialLoadState, Pelto::MaxSdkWrapperDummy::LoadState::Loading);
}

TEST_F(MaxSdkWrapperDummyTest, AnImitatedInterstitialShowsAfterHalfASecondForTwoSecondsAndTakesClicks) {
    auto dummy = Make();
    dummy->sdkReady = true;
    LoadUntilReady(*dummy, false);
    // Failed load attempts may already have been written down, so the record is emptied before the
    // show.
    heard.clear();
    dummy->ShowInterstitial();
    // A drawn display failure is heard within the first frame, which lets the test skip before it
    // checks any timing.
    Step(*dummy, kFrame);
    if (heard == std::vector<std::string>{"interstitial display failed"})
        GTEST_SKIP() << "the seed drew a display failure";
    // One frame plus 0.55 seconds passes the half-second delay, so the image is up. Two more
    // seconds make over 2.55, past the end at 0.5 + 2.0 = 2.5.
    Step(*dummy, 0.55f);
    EXPECT_TRUE(dummy->image->gameObject()->activeSelf());
    dummy->OnClick(Pelto::MaxSdkWrapperDummy::regionIdMain);
    Step(*dummy, 2.0f);
    EXPECT_FALSE(dummy->image->gameObject()->activeSelf());
    EXPECT_FALSE(dummy->interstitialRequested);
    EXPECT_THAT(heard, ElementsAre("interstitial displayed", "interstitial clicked", "interstitial hidden"));
}

TEST_F(MaxSdkWrapperDummyTest, ASkippedRewardedAdIsOverInAFewFrames) {
    auto dummy = Make();
    dummy->sdkReady = true;
    dummy->forSkip = true;
    LoadUntilReady(*dummy, true);
    heard.clear();
    dummy->ShowRewarded();
    // 0.4 seconds is less than the usual half-second delay before display, so an ad that was not
    // skipped would not even have appeared yet.
    Step(*dummy, 0.4f);
    // The calls to front and back below need at least one entry, so an empty record must stop the
    // test here.
    ASSERT_FALSE(heard.empty());
    if (heard.front() == "rewarded display failed")
        GTEST_SKIP() << "the seed drew a display failure";
    EXPECT_EQ(heard.front(), "rewarded displayed");
    EXPECT_EQ(heard.back(), "rewarded hidden");
    EXPECT_FALSE(dummy->rewardedRequested);
}

}  // namespace
