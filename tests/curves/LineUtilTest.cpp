/*
 * Checks two ways of turning a polyline into new points: Resample, which walks it at a fixed
 * distance, and BSpline, which smooths it with a given number of steps and a degree. Most cases
 * use the right-angled kCorner, whose results can be worked out by hand. The others probe the
 * limits, such as empty lists, zero steps, coinciding points and unsupported degrees. The last
 * test checks the basis weights on their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExpectVector.h"
#include "curves/LineUtil.h"

using engine::Vector3;
using Points = LineUtil::Points;

namespace {

const Points kCorner = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

TEST(LineUtilResample, SamplesAlongTheLineAcrossACorner) {
    // Distance carries over the corner: after 0.9 the next sample lies 1.2 along the line, 0.2 up
    // the second segment. The end point is added although it is just 0.2 beyond the last sample.
    ExpectNearPoints(LineUtil::Resample(kCorner, 0.3f), {{0, 0, 0},
                                                         {0.3f, 0, 0},
                                                         {0.6f, 0, 0},
                                                         {0.9f, 0, 0},
                                                         {1, 0.2f, 0},
                                                         {1, 0.5f, 0},
                                                         {1, 0.8f, 0},
                                                         {1, 1, 0}});
}

TEST(LineUtilResample, DegenerateInputsAppendNothing) {
    struct Case {
        Points inputs;
        float distance;
    };
    // The cases are a zero step, a negative step, a single point and an empty list.
    for (const Case& c :
         {Case{kCorner, 0.0f}, Case{kCorner, -1.0f}, Case{{{1, 2, 3}}, 0.5f}, Case{{}, 0.5f}}) {
        EXPECT_TRUE(LineUtil::Resample(c.inputs, c.distance).empty());
    }
}

TEST(LineUtilResample, LastSampleOnTheEndIsNotRepeated) {
    ExpectNearPoints(LineUtil::Resample({{0, 0, 0}, {1, 0, 0}}, 0.5f), {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
}

// The end point is appended from a squared distance of 1e-10 on; the vector equality's tolerance sits
// one float lower and must not decide it.
TEST(LineUtilResample, EndPointAppendedFromSquaredDistanceOneTenBillionth) {
    // Walks through neighbouring floats around the square root until one has a square in [low,
    // high), because the rounded square of a computed root may miss so narrow a range. A result of
    // 0 means none was found, which the asserts below catch.
    auto offsetWithSquare = [](float low, float high) {
        for (float d = std::sqrt(low) * 0.999f; d < std::sqrt(high) * 1.001f; d = std::nextafter(d, 1.0f))
            if (d * d >= low && d * d < high)
                return d;
        return 0.0f;
    };
    float justBelow = offsetWithSquare(9.99999944e-11f, 1e-10f);
    float atRule = offsetWithSquare(1e-10f, 1.0001e-10f);
    ASSERT_GT(justBelow, 0.0f);
    ASSERT_GT(atRule, 0.0f);
    // A step of 1 is far longer than either line, so no regular second sample arises and the count
    // shows whether the end point was appended.
    EXPECT_EQ(LineUtil::Resample({{0, 0, 0}, {0, 0, justBelow}}, 1.0f).size(), 1u);
    EXPECT_EQ(LineUtil::Resample({{0, 0, 0}, {0, 0, atRule}}, 1.0f).size(), 2u);
}

TEST(LineUtilResample, ZeroLengthSegmentGivesNoSamples) {
    // The repeated first point neither yields a second sample nor disturbs the spacing after it.
    ExpectNearPoints(LineUtil::Resample({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.5f),
                     {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
}

TEST(LineUtilResample, FillingOverloadAppendsToACallerList) {
    Points reused;
    // A step of 1 lands exactly on the corner and on the end, and each appears once.
    LineUtil::Resample(kCorner, 1.0f, reused);
    ExpectNearPoints(reused, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
}

TEST(LineUtilBSpline, OpenQuadraticOfTwoPointsEndsOnThem) {
    Points samples = LineUtil::BSpline({{0, 0, 0}, {1, 0, 0}}, 2, 2, false);
    // Samples alternate between the border of two spans, where two neighbours average to 0.5, and
    // the middle of a span, with weights 1/8, 3/4 and 1/8. The end points count as repeated, which
    // makes the curve start and finish on them.
    ExpectNearPoints(samples, {{0, 0, 0}, {0.125f, 0, 0}, {0.5f, 0, 0}, {0.875f, 0, 0}, {1, 0, 0}});
}

TEST(LineUtilBSpline, OpenQuadraticOfACorner) {
    // The corner itself is rounded off: the fourth sample is 1/8 (0, 0) + 3/4 (1, 0) + 1/8 (1, 1)
    // = (0.875, 0.125).
    ExpectNearPoints(LineUtil::BSpline(kCorner, 2, 2, false), {{0, 0, 0},
                                                               {0.125f, 0, 0},
                                                               {0.5f, 0, 0},
                                                               {0.875f, 0.125f, 0},
                                                               {1, 0.5f, 0},
                                                               {1, 0.875f, 0},
                                                               {1, 1, 0}});
}

TEST(LineUtilBSpline, CyclicQuadraticClosesOnItsFirstSample) {
    // The list wraps, so the first sample mixes the first point with the last: 3/4 (0, 0) + 1/8
    // (1, 0) + 1/8 (1, 1) = (0.25, 0.125). The final sample repeats it to close the loop.
    ExpectNearPoints(LineUtil::BSpline(kCorner, 1, 2, true),
                     {{0.25f, 0.125f, 0}, {0.875f, 0.125f, 0}, {0.875f, 0.75f, 0}, {0.25f, 0.125f, 0}});
}

TEST(LineUtilBSpline, LinearReproducesThePolylineWithStandstillAtTheEnds) {
    // Beyond either end the end point is repeated, so the first and last spans run from a point to
    // itself and yield it twice.
    ExpectNearPoints(LineUtil::BSpline(kCorner, 2, 1, false),
                     {{0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, {1, 1, 0}});
}

TEST(LineUtilBSpline, OtherDegreesGiveTheOrigin) {
    // Weights exist for degrees 1 and 2 here; with another degree the points add up to zero
    // instead of raising an error.
    for (int degree : {0, 3, 5}) {
        for (Vector3 p : LineUtil::BSpline(kCorner, 2, degree, false))
            ExpectNearVector(p, {0, 0, 0});
    }
}

// A wide degree on a short cyclic list reaches more than one list length away.
TEST(LineUtilBSpline, WideDegreeOnShortCyclicListStaysInside) {
    for (Vector3 p : LineUtil::BSpline({{0, 0, 0}, {1, 0, 0}}, 2, 7, true))
        ExpectNearVector(p, {0, 0, 0});
}

TEST(LineUtilBSpline, RejectsInputWithoutControlPointsOrSteps) {
    EXPECT_THROW(LineUtil::BSpline({}, 2, 2, false), std::invalid_argument);
    EXPECT_THROW(LineUtil::BSpline(kCorner, 0, 2, false), std::invalid_argument);
    // A negative step count gives an empty result, while zero throws.
    EXPECT_TRUE(LineUtil::BSpline(kCorner, -1, 2, false).empty());
}

TEST(LineUtilBSpline, BasisWeightsSumToOne) {
    for (float t : {-0.3f, 0.0f, 0.25f, 0.5f, 0.99f}) {
        float sum2 = 0, sum1 = 0;
        // Offsets from -3 to 3 reach past the support of both bases for each t tested, so no
        // weight is left out of the sums.
        for (int b = -3; b <= 3; ++b) {
            sum2 += LineUtil::BSplineBasisWeight2(static_cast<float>(b), t);
            sum1 += LineUtil::BsplineBasisWeight1(static_cast<float>(b), t);
        }
        EXPECT_NEAR(sum2, 1.0f, 1e-6f) << t;
        EXPECT_NEAR(sum1, 1.0f, 1e-6f) << t;
    }
}

}  // namespace
