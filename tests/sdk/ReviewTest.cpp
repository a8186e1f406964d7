// The store-review stand-in: each step finishes a frame later with the error its setting names,
// and a launched flow logs the dialog the store would show.
#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Review.h"

namespace {

using namespace engine::sdk;

// The fixture records log lines while a test runs and clears the shared error settings afterwards,
// so no test inherits the failure another one chose.
class ReviewStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        logId = engine::Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { lines.push_back(line); });
    }
    void TearDown() override {
        // The callback holds this, so it must be removed before the fixture and its lines vector
        // are destroyed.
        engine::Log::Unsubscribe(logId);
        ReviewSettings::requestFlowError = ReviewErrorCode::NoError;
        ReviewSettings::launchFlowError = ReviewErrorCode::NoError;
    }
    std::vector<std::string> lines;
    int logId = 0;
};

TEST_F(ReviewStandInTest, ARequestAndLaunchEachFinishAFrameLaterAndTheLaunchShowsTheDialog) {
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    // Still pending here; only RunPosted on the next line lets the request finish.
    EXPECT_FALSE(request->isDone());
    engine::MainThread::RunPosted();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), ReviewErrorCode::NoError);
    ASSERT_TRUE(request->result());

    // The count is static and may already be raised by an earlier test, so only the difference
    // from this baseline is checked.
    int shown = ReviewManager::dialogsShown();
    auto launch = manager.LaunchReviewFlow(request->result());
    EXPECT_FALSE(launch->isDone());
    EXPECT_EQ(ReviewManager::dialogsShown(), shown);
    engine::MainThread::RunPosted();
    EXPECT_TRUE(launch->isDone());
    EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown + 1);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{"[Review] the store would now show its rating dialog for Slowstrike"}));
}

TEST_F(ReviewStandInTest, ErrorsComeFromTheSettingsAndALaunchWithoutAFlowIsInvalid) {
    ReviewSettings::requestFlowError = ReviewErrorCode::PlayStoreNotFound;
    ReviewSettings::launchFlowError = ReviewErrorCode::PlayStoreUnavailable;
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    // A hand-made ReviewInfo keeps the launch independent of the request, which is set to fail and
    // yields no result to pass on.
    auto launch = manager.LaunchReviewFlow(ReviewInfo{"Slowstrike"});
    auto empty = manager.LaunchReviewFlow(std::nullopt);
    int shown = ReviewManager::dialogsShown();
    // One run finishes all three operations, which were started before it.
    engine::MainThread::RunPosted();
    EXPECT_EQ(request->error(), ReviewErrorCode::PlayStoreNotFound);
    EXPECT_FALSE(request->result());
    EXPECT_EQ(launch->error(), ReviewErrorCode::PlayStoreUnavailable);
    // The empty launch reports InvalidRequest although launchFlowError names PlayStoreUnavailable,
    // so a missing flow outranks the setting.
    EXPECT_EQ(empty->error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(ReviewManager::dialogsShown(), shown);
    EXPECT_TRUE(lines.empty());
    EXPECT_STREQ(ToString(ReviewErrorCode::ErrorUnknown), "ErrorUnknown");
}

}  // namespace
