/*
 * Checks when an ad record lets an interstitial be requested, passing time points in by hand so
 * that no test has to wait. The cases sit on both sides of the limit.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "services/ads/AdData.h"

namespace {

using std::chrono::milliseconds;

struct PacingCase {
    int interval;  // seconds
    milliseconds sinceLastInterstitial;
    bool requested;
};
class InterstitialPacing : public ::testing::TestWithParam<PacingCase> {};

// More whole seconds than the interval must have passed: with no interval one full second, with
// the remote configuration's 30 seconds thirty-one.
TEST_P(InterstitialPacing, AsksOnceMoreWholeSecondsThanTheIntervalHavePassed) {
    const AdData::Clock::time_point shown{};
    // Created two hours earlier, so the first request passes even with a 30-second interval: 7200
    // is more than 30. Completing that ad then restarts the wait.
    AdData ad(shown - std::chrono::hours(2));
    ad.SetInterstitialDuration(GetParam().interval);
    EXPECT_TRUE(ad.RequestInterstitial(shown));
    ad.OnCompleteShowInterstitial(shown);
    EXPECT_EQ(ad.RequestInterstitial(shown + GetParam().sinceLastInterstitial), GetParam().requested);
}

// Part seconds are dropped: 30,999 ms counts as 30, which is not more than 30, while 31,000 ms
// counts as 31.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialPacing,
                         ::testing::Values(PacingCase{0, milliseconds(0), false},
                                           PacingCase{0, milliseconds(999), false},
                                           PacingCase{0, milliseconds(1000), true},
                                           PacingCase{0, milliseconds(86'400'000), true},
                                           PacingCase{30, milliseconds(30'999), false},
                                           PacingCase{30, milliseconds(31'000), true}),
                         [](const auto& info) {
                             // Test names must be unique, so both the interval and the wait go in.
                             return CaseName("interval", info.param.interval, "s") + "_" +
                                    CaseName("after", info.param.sinceLastInterstitial.count(), "ms");
                         });

TEST(InterstitialPacingRecord, ANewRecordWaitsFromItsCreation) {
    EXPECT_FALSE(AdData().RequestInterstitial());
}

}  // namespace
