// The store review that replaces one interstitial, once per installation, after enough play.
#include "SystemFixture.h"
#include "engine/sdk/Review.h"
#include "state/ManualCoroutine.h"

namespace {

using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewManager;
using engine::sdk::ReviewSettings;

// The two flow errors are static settings shared by the whole process, so a test that sets one
// must not leave it behind. TearDown puts both back to NoError before the base fixture clears the
// scene.
class ReviewTest : public SystemTest {
protected:
    void TearDown() override {
        ReviewSettings::requestFlowError = ReviewErrorCode::NoError;
        ReviewSettings::launchFlowError = ReviewErrorCode::NoError;
        SystemTest::TearDown();
    }
    // Runs the service's interstitial routine as the level loop does; returns the frames it took.
    int ShowInterstitial(SystemService* service) {
        // Passing false leaves the first step to the loop below, so a routine that finishes on its
        // first step counts as 0 frames.
        ManualCoroutine routine(service->CoShowInterstitial(), false);
        int frames = 0;
        // The cap of 100 turns a routine that hangs into a failed expectation instead of an
        // endless test.
        while (routine.MoveNext() && frames < 100) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_LT(frames, 100) << "the routine ends";
        return frames;
    }
    static std::string PlayedRecord(double seconds) {
        // std::to_string writes six decimals, so 2400.0 becomes 2400.000000, which is still a
        // valid JSON number. The record starts with reviewRequested false, leaving the review
        // still to be asked for.
        return R"({"totalPlayTime":)" + std::to_string(seconds) +
               R"(,"vibrationEnabled":true,"soundEnabled":true,"testGroupAssigned":true,"reviewRequested":false,)"
               R"("testGroupValues":["df_Default"],"urpDpi":250.0,"msaa":1,"interstitialCount":0,"rewardedCount":0,)"
               R"("bannerCount":0,"firstOpenTime":"1/2/2026 3:04:05 PM"})";
    }
};

TEST_F(ReviewTest, AfterTheReviewTimeTheFirstInterstitialAsksForAReviewAndLaterOnesDoNot) {
    StoreRecord(PlayedRecord(2400.0));
    SystemService* service = StartService();
    // The dialog count is static and may already hold dialogs from earlier tests, so checks
    // compare against this baseline.
    int shown = ReviewManager::dialogsShown();
    EXPECT_GT(ShowInterstitial(service), 1) << "the review flow takes frames";
    EXPECT_EQ(ReviewManager::dialogsShown(), shown + 1);
    EXPECT_TRUE(LoggedLine("CoAndroiReview: RequestReviewFlow()"));
    EXPECT_TRUE(LoggedLine("CoAndroidReview: LauncheReviewFlow()"));
    EXPECT_TRUE(LoggedLine("CoAndroidReview end : NoError"));
    EXPECT_NE(StoredRecord().find(R"("reviewRequested":true)"), std::string::npos) << "saved at once";

    ShowInterstitial(service);
    ShowInterstitial(service);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown + 1);
}

TEST_F(ReviewTest, BeforeTheReviewTimeInterstitialsStayInterstitials) {
    // One second short of the 2400 that triggers the review in the test above. The 60 frames run
    // later add about a second, which carries the same service over the limit.
    StoreRecord(PlayedRecord(2399.0));
    SystemService* service = StartService();
    int shown = ReviewManager::dialogsShown();
    ShowInterstitial(service);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown);
    EXPECT_FALSE(service->saveData()->reviewRequested);
    RunFrames(60);  // play goes on past the review time
    ShowInterstitial(service);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown + 1);
}

// One failing step of the flow. A failed request ends the flow before the launch line is logged,
// while a failed launch comes after it; launched tells the two apart.
struct FailedStep {
    const char* name;
    ReviewErrorCode request;
    ReviewErrorCode launch;
    const char* error;
    bool launched;
};

class FailedReviewTest : public ReviewTest, public ::testing::WithParamInterface<FailedStep> {};

// A failing review is logged, counts as the one request, and the interstitial it replaced is not shown.
TEST_P(FailedReviewTest, IsLoggedAndNotAskedAgain) {
    ReviewSettings::requestFlowError = GetParam().request;
    ReviewSettings::launchFlowError = GetParam().launch;
    // Well past the 2400 s limit, so the first interstitial is certain to try the review.
    StoreRecord(PlayedRecord(3000.0));
    SystemService* service = StartService();
    int shown = ReviewManager::dialogsShown();
    ShowInterstitial(service);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown);
    // Comparing the whole list means a second error line fails the test too.
    EXPECT_EQ(Logged(engine::LogType::Error), (std::vector<std::string>{GetParam().error}));
    EXPECT_EQ(LoggedLine("CoAndroidReview: LauncheReviewFlow()"), GetParam().launched);
    EXPECT_TRUE(service->saveData()->reviewRequested);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedReviewTest,
    ::testing::Values(FailedStep{"Request", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError,
                                 "RequestReviewFlow Error: PlayStoreNotFound", false},
                      FailedStep{"Launch", ReviewErrorCode::NoError, ReviewErrorCode::ErrorUnknown,
                                 "LaunchReviewFlow Error: ErrorUnknown", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
