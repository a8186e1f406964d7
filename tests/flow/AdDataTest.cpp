#include <gtest/gtest.h>

#include "CaseName.h"
#include "services/ads/AdData.h"

namespace {

using std::chrono::milliseconds;

struct PacingCase {
    milliseconds sinceLastInterstitial;
    bool requested;
};
class InterstitialPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(InterstitialPacing, AsksOnceAWholeSecondHasPassed) {
    const AdData::Clock::time_point shown{};
    AdData ad(shown - std::chrono::hours(2));
    EXPECT_TRUE(ad.RequestInterstitial(shown));
    ad.OnCompleteShowInterstitial(shown);
    EXPECT_EQ(ad.RequestInterstitial(shown + GetParam().sinceLastInterstitial), GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(PacingCase{milliseconds(0), false}, PacingCase{milliseconds(999), false},
                      PacingCase{milliseconds(1000), true}, PacingCase{milliseconds(86'400'000), true}),
    [](const auto& info) { return CaseName("after", info.param.sinceLastInterstitial.count(), "ms"); });

TEST(InterstitialPacingRecord, ANewRecordWaitsFromItsCreation) {
    EXPECT_FALSE(AdData().RequestInterstitial());
}

}  // namespace
