/*
 * Checks the splines fitted through points or values, and the tridiagonal solver. CubicSpline and
 * QuadSpline take an error tolerance that decides how many points one interval may cover, while
 * the natural splines make one interval per pair of distinct times. Without explicit times, a
 * point's index is its time. The last tests reach three of the splines through ISpline3d, which
 * fixes the sampling and time range they share.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ExpectVector.h"
#include "LogCapture.h"
#include "curves/CubicSpline.h"
#include "curves/LinearEquation.h"
#include "curves/NaturalCubicSpline.h"
#include "curves/NaturalCubicSpline1.h"
#include "curves/QuadSpline.h"

using engine::Vector3;

namespace {

TEST(CubicSplineTest, TwoPointsMakeAStraightLine) {
    CubicSpline spline({{0, 0, 0}, {1, 0, 0}}, 0.01f);
    ASSERT_EQ(spline.IntervalCount(), 1);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        ExpectNearVector(spline.Evaluate(t), {t, 0, 0});
    EXPECT_EQ(spline.BeginTime(), 0);
    EXPECT_EQ(spline.EndTime(), 1);
}

// Three segments collapse into one interval because a single piece meets the inner points within
// 0.01. Its times still span the indices 0 to 3.
TEST(CubicSplineTest, CollinearEvenPointsMergeIntoOneInterval) {
    CubicSpline spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.01f);
    ASSERT_EQ(spline.IntervalCount(), 1);
    EXPECT_EQ(spline.intervals[0].t0, 0);
    EXPECT_EQ(spline.intervals[0].t1, 3);
}

// With zero tolerance no piece may skip over a corner, so five points need four intervals, each
// running from one index to the next.
TEST(CubicSplineTest, BendsSplitWhereTheErrorIsExceeded) {
    std::vector<Vector3> zigzag{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    CubicSpline spline(zigzag, 0.0f);
    ASSERT_EQ(spline.IntervalCount(), 4);
    for (int i = 0; i < 5; ++i)
        ExpectNearVector(spline.Evaluate(static_cast<float>(i)), zigzag[i]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spline.intervals[i].t0, i);
        EXPECT_EQ(spline.intervals[i].t1, i + 1);
    }
}

// An empty list still yields one interval, constant zero at time 0, so evaluating needs no special
// case. NaturalCubicSpline instead throws on an empty list.
TEST(CubicSplineTest, OneOrNoPointsGiveAConstant) {
    CubicSpline one({{1, 2, 3}}, 0.1f);
    ASSERT_EQ(one.IntervalCount(), 1);
    ExpectNearVector(one.Evaluate(5), {1, 2, 3});
    CubicSpline none({}, 0.1f);
    ASSERT_EQ(none.IntervalCount(), 1);
    ExpectNearVector(none.Evaluate(0), {0, 0, 0});
    EXPECT_EQ(none.EndTime(), 0);
}

// The first piece comes out as the straight chord from (0, 0) to (1, 1): slope (1, 1) and no
// quadratic term. The bend is therefore left to the second piece, which must still reach the last
// point.
TEST(QuadSplineTest, BendGivesTwoIntervalsWithTheReflectedStartTangent) {
    QuadSpline spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.0f);
    ASSERT_EQ(spline.IntervalCount(), 2);
    const QuadSplineInterval3d& first = spline.intervals[0];
    EXPECT_EQ(first.t0, 0);
    EXPECT_EQ(first.t1, 1);
    ExpectNearVector(first.a1, {1, 1, 0});
    ExpectNearVector(first.a2, {0, 0, 0});
    EXPECT_EQ(spline.intervals[1].t0, 1);
    EXPECT_EQ(spline.intervals[1].t1, 2);
    ExpectNearVector(spline.Evaluate(2), {2, 0, 0});
}

TEST(NaturalCubicSplineTest, ThreePointsOnIndexTimes) {
    Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 1, 1);
    NaturalCubicSpline spline({p0, p1, p2});
    ASSERT_EQ(spline.IntervalCount(), 2);
    ExpectNearVector(spline.intervals[0].a2, {0, 0, 0});
    // With unit gaps and zero curvature at the ends, one equation remains for the middle point: 4
    // a2 = 3((p2 - p1) - (p1 - p0)). The differences are (2, -1, 1) and (1, 2, 0), so a2 is (0.75,
    // -2.25, 0.75).
    ExpectNearVector(spline.intervals[1].a2, 3.0f * ((p2 - p1) - (p1 - p0)) / 4.0f);
    ExpectNearVector(spline.Evaluate(0), p0);
    ExpectNearVector(spline.Evaluate(1), p1);
    ExpectNearVector(spline.Evaluate(2), p2);
    // Natural end: no curvature at the last point.
    const CubicSplineInterval3d& last = spline.intervals[1];
    // The second derivative one unit into the interval is 2 a2 + 6 a3; half of it is compared with
    // zero.
    ExpectNearVector(last.a2 + last.a3 * 3.0f, {0, 0, 0});
}

// The first sample at a repeated time wins: (5, 5, 5) and 7 disappear, leaving three samples and
// two intervals. Keeping both would create an interval of zero length, by which the spline
// equations divide.
TEST(NaturalCubicSplineTest, RepeatedTimesAreDropped) {
    NaturalCubicSpline spline({{0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {2, 0, 0}}, {0, 1, 1, 2});
    ASSERT_EQ(spline.IntervalCount(), 2);
    ExpectNearVector(spline.Evaluate(2), {2, 0, 0});
    NaturalCubicSpline1 values({0, 1, 7, 0}, {0, 1, 1, 2});
    ASSERT_EQ(values.IntervalCount(), 2);
    EXPECT_NEAR(values.Evaluate(1), 1, 1e-6f);
}

// The gaps are 0.5, 1.5, 0.25 and 1.75, so a solver that assumed unit spacing would miss the
// values.
TEST(NaturalCubicSplineTest, UnevenTimesPassThroughEveryValue) {
    std::vector<float> times{0, 0.5f, 2, 2.25f, 4};
    std::vector<float> values{1, -1, 3, 2, 0};
    NaturalCubicSpline1 spline(values, times);
    ASSERT_EQ(spline.IntervalCount(), 4);
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(spline.Evaluate(times[i]), values[i], 1e-5f);
    EXPECT_EQ(spline.BeginTime(), 0);
    EXPECT_EQ(spline.EndTime(), 4);
}

// The one-dimensional spline accepts empty input and has no intervals then. A single value is
// constant, and its begin time is 0 although its sample time is 3. Differing counts of values and
// times throw.
TEST(NaturalCubicSplineTest, DegenerateInputs) {
    NaturalCubicSpline1 none({}, {});
    EXPECT_EQ(none.IntervalCount(), 0);
    EXPECT_EQ(none.EndTime(), 0);
    NaturalCubicSpline1 single({4}, {3});
    ASSERT_EQ(single.IntervalCount(), 1);
    EXPECT_EQ(single.BeginTime(), 0);
    EXPECT_EQ(single.Evaluate(10), 4);
    EXPECT_THROW(NaturalCubicSpline(std::vector<Vector3>{}), std::invalid_argument);
    EXPECT_THROW(NaturalCubicSpline1({1, 2, 3}, {0, 1}), std::invalid_argument);
}

TEST(LinearEquationTest, SolvesASmallSystemAndLeavesItsInputs) {
    // [2 1 0; 1 3 1; 0 1 2] x = [3 5 3]  ->  x = [1 1 1]
    const std::vector<float> a{0, 2, 1, 1, 3, 1, 1, 2, 0};
    const std::vector<float> b{3, 5, 3};
    // The result vector is sized by the caller, one entry per row.
    std::vector<float> x(3);
    LinearEquation::SolveTridiagonal(a, b, x);
    for (float v : x)
        EXPECT_NEAR(v, 1, 1e-6f);
    // The right-hand side must come back unchanged, so elimination has to work on its own storage.
    // The coefficients are reused by the vector solve below, which would fail if the first solve
    // had altered them.
    EXPECT_EQ(b, (std::vector<float>{3, 5, 3}));
    std::vector<Vector3> bv{{3, 6, 0}, {5, 10, 0}, {3, 6, 0}};
    std::vector<Vector3> xv(3);
    LinearEquation::SolveTridiagonal(a, bv, xv);
    for (Vector3 v : xv)
        ExpectNearVector(v, {1, 2, 0});
}

// Coefficients must number three per row, and a result vector that is too short is rejected, not
// resized.
TEST(LinearEquationTest, RejectsMismatchedShapes) {
    std::vector<float> x(1);
    EXPECT_THROW(LinearEquation::SolveTridiagonal({0, 1}, {1}, x), std::invalid_argument);
    std::vector<float> tooShort;
    EXPECT_THROW(LinearEquation::SolveTridiagonal({0, 1, 0}, {1}, tooShort), std::invalid_argument);
}

// Each unknown keeps its own column, with the right-hand side last. The first row therefore starts
// at its diagonal, its unused sub-diagonal left out, and the third row begins with a tab for the
// column it does not touch.
TEST(LinearEquationTest, DumpPutsCoefficientsInTheirColumns) {
    LogCapture log;
    LinearEquation::DumpTridiagonal({0, 2, 1, 1, 3, 1, 1, 2, 0}, {3, 5, 3.5f});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "2\t1\t\t3\n1\t3\t1\t5\n\t1\t2\t3.5\n");
    EXPECT_EQ(LinearEquation::TridiagonalText({0, 2, 0}, std::vector<Vector3>{{1, 0, 0.25f}}),
              "2\t(1.000, 0.000, 0.250)\n");
}

}  // namespace

namespace {

// Every spline answers through the common interface the same way: samples every stepT from 0.
TEST(SplineInterfaceTest, SamplingThroughTheInterface) {
    std::vector<Vector3> points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    CubicSpline cubic(points, 0.0f);
    QuadSpline quad(points, 0.0f);
    NaturalCubicSpline natural(points);
    // Times 0 to 3 at step 0.5 give seven samples, so sample 2i falls on point i. The interface
    // pointers make sure the sampling overload is reached through the base type.
    for (const ISpline3d* spline : std::vector<const ISpline3d*>{&cubic, &quad, &natural}) {
        std::vector<Vector3> samples;
        spline->Evaluate(samples, 0.5f);
        ASSERT_EQ(samples.size(), 7u);
        for (int i = 0; i < 4; ++i)
            ExpectNearVector(samples[2 * i], points[i]);
        EXPECT_EQ(spline->BeginTime(), 0);
        EXPECT_EQ(spline->EndTime(), 3);
        EXPECT_THROW(spline->Evaluate(samples, 0), std::invalid_argument);
    }
}

// All intervals share one log entry. The straight segment shows zero cubic and quadratic terms and
// a slope of (1, 0, 0).
TEST(SplineInterfaceTest, DumpWritesEveryInterval) {
    LogCapture log;
    CubicSpline({{0, 0, 0}, {1, 0, 0}}, 0.1f).Dump();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text,
              "0\t 0.0-1.0 (0.000, 0.000, 0.000)t^3 + (0.000, 0.000, 0.000)t^2 + (1.000, 0.000, 0.000)t + "
              "(0.000, 0.000, 0.000)\n");
}

}  // namespace
