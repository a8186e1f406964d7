/*
 * Feeds frame times, densities and sample counts to NextQualityStep and checks the single step it
 * returns, together with its log line. In the table, fast levels raise the density by a tenth up
 * to the screen's own and double the samples once it is reached, while slow ones halve the samples
 * first and lower the density only at one sample and a low frame rate. A separate test covers
 * frame times that give no usable rate.
 */
#include <gtest/gtest.h>

#include "services/system/AdaptiveResolution.h"

using namespace Pelto::HyperCasual;

namespace {

struct StepCase {
    const char* name;
    // The rate in the log is 1000 divided by this: 50 ms reads as 20.00.
    double avgFrameTime;  // milliseconds
    float dpi;
    int msaa;
    float expectDpi;
    int expectMsaa;
    const char* expectLog;
};

// The screen's own density is 420 throughout.
const StepCase kSteps[] = {
    {"At60WithFullDensityAndMsaa4NothingChanges", 1000.0 / 60.0, 420, 4, 420, 4,
     "TryChangeReso: 60.00 dpi: 420 -> 420 msaa: 4 -> 4"},
    {"At60WithFullDensityMsaa1Doubles", 1000.0 / 60.0, 420, 1, 420, 2,
     "TryChangeReso: 60.00 dpi: 420 -> 420 msaa: 1 -> 2"},
    {"At60WithFullDensityMsaa2Doubles", 1000.0 / 60.0, 450, 2, 450, 4,
     "TryChangeReso: 60.00 dpi: 450 -> 450 msaa: 2 -> 4"},
    {"At60BelowTheScreensDensityRaisesIt", 1000.0 / 60.0, 250, 4, 275, 4,
     "TryChangeReso: 60.00 dpi: 250 -> 275 msaa: 4 -> 4"},
    {"At30Msaa2Halves", 1000.0 / 30.0, 250, 2, 250, 1, "TryChangeReso: 30.00 dpi: 250 -> 250 msaa: 2 -> 1"},
    {"At30Msaa4Halves", 1000.0 / 30.0, 250, 4, 250, 2, "TryChangeReso: 30.00 dpi: 250 -> 250 msaa: 4 -> 2"},
    {"At30Msaa1NothingChanges", 1000.0 / 30.0, 250, 1, 250, 1,
     "TryChangeReso: 30.00 dpi: 250 -> 250 msaa: 1 -> 1"},
    {"At20Msaa1LowersTheDensity", 50.0, 250, 1, 225, 1, "TryChangeReso: 20.00 dpi: 250 -> 225 msaa: 1 -> 1"},
    {"At20Msaa2LowersOnlyTheMsaa", 50.0, 250, 2, 250, 1, "TryChangeReso: 20.00 dpi: 250 -> 250 msaa: 2 -> 1"},
    {"Exactly55CountsAsSlow", 1000.0 / 55.0, 250, 1, 250, 1,
     "TryChangeReso: 55.00 dpi: 250 -> 250 msaa: 1 -> 1"},
    {"Odd186Density", 1000.0 / 61.0, 186.66667f, 1, 205.33334f, 1,
     "TryChangeReso: 61.00 dpi: 186.6667 -> 205.3333 msaa: 1 -> 1"},
};

class QualityStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(QualityStepTest, FrameRateMovesDensityAndAntiAliasingOneStep) {
    const StepCase& c = GetParam();
    QualityStep step = NextQualityStep(c.avgFrameTime, c.dpi, c.msaa, 420.0f);
    EXPECT_TRUE(step.measured);
    EXPECT_NEAR(step.dpi, c.expectDpi, 1e-3f);
    EXPECT_EQ(step.msaa, c.expectMsaa);
    EXPECT_EQ(step.log, c.expectLog);
    // changes must compare against the values passed in: 420 with 4 samples kept as they are gives
    // false, 250 raised to 275 gives true.
    EXPECT_EQ(step.changes(c.dpi, c.msaa), c.expectDpi != c.dpi || c.expectMsaa != c.msaa);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, QualityStepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QualityStep, AFrameTimeThatMeasuresNothingChangesNothing) {
    // An infinite time would work out as 0 frames per second and pass for a very slow level. With
    // 2 samples at the start, such a mistake would show as a drop to 1.
    for (double frameTime : {0.0, -3.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        QualityStep step = NextQualityStep(frameTime, 250, 2, 420);
        EXPECT_FALSE(step.measured) << frameTime;
        EXPECT_FALSE(step.changes(250, 2)) << frameTime;
        EXPECT_TRUE(step.log.empty());
    }
}

}  // namespace
