/*
 * Checks the scalar and vector B-splines from construction to output. Construction turns samples
 * and times into padded control points and a knot list, which the first tests compare number by
 * number. Evaluation is then checked at single times, over a whole range with a fixed step, and
 * for the degenerate case of one sample. The dump test reads the text back through LogCapture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ExpectVector.h"
#include "LogCapture.h"
#include "curves/BSpline1d.h"
#include "curves/BSpline3d.h"

using engine::Vector3;

namespace {

TEST(BSplineConstruction, KnotsForEachDegree) {
    struct Case {
        int order;
        std::vector<float> times;
        std::vector<float> knots;
    };
    // Inner knots lie on the sample times for odd degrees and halfway between them for even ones:
    // times 0, 1, 3 with degree 0 give 0.5 and 2. The end knots repeat as the degree requires.
    const Case cases[] = {
        {1, {0, 1}, {0, 0, 1, 1}},
        {2, {0, 1, 2}, {0, 0, 0, 0.5f, 1.5f, 2, 2, 2}},
        {3, {0, 1, 2, 3}, {0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3}},
        {0, {0, 1, 3}, {0, 0.5f, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        BSpline1d spline(std::vector<float>(c.times.size(), 1.0f), c.times, c.order, false);
        EXPECT_EQ(spline.knots, c.knots);
        // Both ends gain order - 1 points, so four samples at degree 3 become eight. The max keeps
        // degree 0 from giving a negative count.
        EXPECT_EQ(spline.points.size(), c.times.size() + 2 * std::max(0, c.order - 1));
        EXPECT_EQ(spline.IntervalCount(), static_cast<int>(c.knots.size()));
    }
}

TEST(BSplineConstruction, EndPointsArePaddedOrWrapped) {
    std::vector<float> samples{10, 20, 30, 40};
    std::vector<float> times{0, 1, 2, 3};
    // The open spline repeats its first and last sample twice each, which is order - 1 = 2.
    EXPECT_EQ(BSpline1d(samples, times, 3, false).points,
              (std::vector<float>{10, 10, 10, 20, 30, 40, 40, 40}));
    EXPECT_EQ(BSpline1d(samples, times, 3, true).points,
              (std::vector<float>{20, 30, 10, 20, 30, 40, 10, 20}));
}

TEST(BSplineConstruction, RejectsWhatItCannotBuild) {
    // The rejected inputs are, in turn: no samples, fewer times than samples, a cyclic cubic with
    // just two samples, and a negative degree.
    EXPECT_THROW(BSpline1d({}, {}, 2, false), std::invalid_argument);
    EXPECT_THROW(BSpline1d({1, 2}, {0}, 1, false), std::invalid_argument);
    EXPECT_THROW(BSpline1d({1, 2}, {0, 1}, 3, true), std::invalid_argument);
    EXPECT_THROW(BSpline1d({1, 2}, {0, 1}, -1, false), std::invalid_argument);
}

TEST(BSplineEvaluation, LinearInterpolatesAndClamps) {
    BSpline1d line({0, 1}, {0, 1}, 1, false);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    BSpline1d tent({0, 1, 0}, {0, 1, 2}, 1, false);
    // The peak lies exactly on an inner knot, where two pieces meet; the sample must count once,
    // neither twice nor not at all.
    EXPECT_FLOAT_EQ(tent.Evaluate(1), 1);
}

TEST(BSplineEvaluation, ClampedEndsMeetTheFirstAndLastSample) {
    std::vector<Vector3> samples{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 2}, {6, 0, 1}};
    // The times are unevenly spaced, so meeting the end samples cannot depend on uniform knots.
    std::vector<float> times{0, 1, 2.5f, 3, 5};
    for (int order : {1, 2, 3, 4}) {
        SCOPED_TRACE(order);
        BSpline3d spline(samples, times, order, false);
        ExpectNearVector(spline.Evaluate(0), samples.front());
        ExpectNearVector(spline.Evaluate(5), samples.back());
    }
}

TEST(BSplineEvaluation, BasesFormAPartitionOfUnity) {
    // With every sample equal to 1, the result is the plain sum of the basis weights. The step of
    // 0.125 is exact in binary, so the loop also hits t = 4, the closed end of the range.
    BSpline1d spline({1, 1, 1, 1, 1, 1}, {0, 0.5f, 1, 2, 3.5f, 4}, 3, false);
    for (float t = 0; t <= 4.0f; t += 0.125f)
        EXPECT_NEAR(spline.Evaluate(t), 1.0f, 1e-6f) << t;
}

// With one sample every knot coincides; the curve is that sample, not zero.
TEST(BSplineEvaluation, SingleSampleIsAConstant) {
    BSpline3d spline({{1, 2, 3}}, {2}, 3, false);
    // The requested degree 3 falls to 0.
    EXPECT_EQ(spline.order, 0);
    ExpectNearVector(spline.Evaluate(2), {1, 2, 3});
    ExpectNearVector(spline.Evaluate(7), {1, 2, 3});
    std::vector<Vector3> samples;
    spline.Evaluate(samples, 0.5f);
    ExpectNearPoints(samples, {{1, 2, 3}});
}

TEST(BSplineSampling, StartsOnTheFirstKnotAndEndsOnTheLast) {
    BSpline1d line({0, 1}, {0, 1}, 1, false);
    std::vector<float> samples;
    // The regular samples fall on 0, 0.4 and 0.8; the last knot is then added although it is just
    // 0.2 further on.
    line.Evaluate(samples, 0.4f);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_FLOAT_EQ(samples[0], 0);
    EXPECT_FLOAT_EQ(samples[1], 0.4f);
    EXPECT_FLOAT_EQ(samples[2], 0.8f);
    EXPECT_FLOAT_EQ(samples[3], 1);
    EXPECT_THROW(line.Evaluate(samples, 0), std::invalid_argument);
}

TEST(BSplineDump, ListsPointsThenKnots) {
    LogCapture log;
    BSpline1d({0.5f, 2}, {0, 1}, 1, false).Dump();
    BSpline3d({{1, 2, 3}, {0, 0.125f, 0}}, {0, 1}, 1, false).Dump();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text, "Points:\n\t0 0.5\n\t1 2\nKnots:\n0 0\n1 0\n2 1\n3 1\n");
    // The tie 0.125 prints as 0.13, so it rounds away from zero; rounding half to even would give
    // 0.12.
    EXPECT_EQ(log.entries[1].text,
              "Points:\n\t0 (1.00, 2.00, 3.00)\n\t1 (0.00, 0.13, 0.00)\nKnots:\n0 0\n1 0\n2 1\n3 1\n");
}

}  // namespace
