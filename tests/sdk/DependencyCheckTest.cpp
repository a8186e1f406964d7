// The dependency check answers on the main thread in a later frame, with the outcome the settings
// choose, and a check that cannot start throws.
#include "AnalyticsFixture.h"

namespace {

using engine::sdk::Analytics;
using engine::sdk::AnalyticsSettings;
using engine::sdk::DependencyStatus;

using DependencyCheckTest = AnalyticsTest;

TEST_F(DependencyCheckTest, TheContinuationRunsInALaterFrameWithTheChosenOutcome) {
    for (DependencyStatus outcome : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        AnalyticsSettings::dependencyCheckOutcome = outcome;
        std::vector<DependencyStatus> seen;
        Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus status) { seen.push_back(status); });
        EXPECT_TRUE(seen.empty()) << "not before the next frame";
        NextFrame();
        EXPECT_EQ(seen, std::vector<DependencyStatus>{outcome}) << engine::sdk::ToString(outcome);
        NextFrame();
        EXPECT_EQ(seen.size(), 1u) << "only once";
    }
    EXPECT_EQ(static_cast<int>(DependencyStatus::Available), 0);
}

TEST_F(DependencyCheckTest, ACheckThatCannotStartThrowsAndNeverAnswers) {
    AnalyticsSettings::dependencyCheckStartFailure = "no play services";
    bool answered = false;
    EXPECT_THROW(Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; }),
                 std::runtime_error);
    NextFrame();
    EXPECT_FALSE(answered);
}

}  // namespace
