/*
 * Pins down the polynomial pieces that splines are built from, the number formatting behind their
 * text, and the helpers that work on a list of pieces. The interval tests fix the constructor
 * order, highest power first and times last, and the local origin each polynomial is measured
 * from. SplineUtility then picks the piece for a time, samples at a fixed step, dumps the list and
 * measures how far points lie from a piece.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "curves/CubicSplineInterval.h"
#include "curves/LinearSplineInterval.h"
#include "curves/NumberText.h"
#include "curves/QuadSplineInterval.h"
#include "curves/SplineUtility.h"

using engine::Vector3;

namespace {

// The polynomial is (t - 2)^3, so t = 3 gives 1 and slope 3. At t = 1, before the interval begins,
// it gives -1: a single interval extrapolates and does not clamp.
TEST(SplineInterval, CubicIsMeasuredFromItsBegin) {
    CubicSplineInterval1d cubic(1, 0, 0, 0, 2, 4);
    EXPECT_FLOAT_EQ(cubic.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(cubic.Evaluate(1), -1);
    EXPECT_FLOAT_EQ(cubic.EvaluateDerivative(3), 3);
}

// The last argument is the centre, giving (t - 1)^2 over 0 to 2. Both ends are one away from it
// and evaluate to 1, and the slope at 2 is 2.
TEST(SplineInterval, QuadraticIsMeasuredFromItsCentre) {
    QuadSplineInterval1d quad(1, 0, 0, 0, 2, 1);
    EXPECT_FLOAT_EQ(quad.Evaluate(1), 0);
    EXPECT_FLOAT_EQ(quad.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(quad.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(quad.EvaluateDerivative(2), 2);
}

TEST(SplineInterval, LinearAndPointConstructors) {
    LinearSplineInterval3d line(Vector3(1, 2, 0), Vector3(0, 0, 1), 1, 3);
    EXPECT_EQ(line.Evaluate(2), Vector3(1, 2, 1));
    EXPECT_EQ(line.EvaluateDerivative(7), Vector3(1, 2, 0));
    // The two-argument constructor makes a constant: begin, end and centre all fall on the given
    // time, and any t returns the point.
    QuadSplineInterval3d point(Vector3(4, 5, 6), 2.5f);
    EXPECT_EQ(point.Evaluate(100), Vector3(4, 5, 6));
    EXPECT_EQ(point.BeginT(), 2.5f);
    EXPECT_EQ(point.EndT(), 2.5f);
    EXPECT_EQ(point.tCenter, 2.5f);
}

// Times take one decimal and coefficients three. A negative coefficient keeps its sign after the
// plus, and the quadratic's centre is not printed.
TEST(SplineIntervalText, FormsOfEachType) {
    EXPECT_EQ(CubicSplineInterval1d(1, 2, 3, 4, 0, 1).ToString(),
              "0.0-1.0 1.000t^3 + 2.000t^2 + 3.000t + 4.000");
    EXPECT_EQ(QuadSplineInterval1d(0.5f, -1.25f, 2, 1, 2.25f, 1).ToString(),
              "1.0-2.3 0.500t^2 + -1.250t + 2.000");
    EXPECT_EQ(LinearSplineInterval3d(Vector3(1, 0, -0.5f), Vector3(0, 2, 0), 0, 1).ToString(),
              "0.0-1.0 (1.000, 0.000, -0.500)t + (0.000, 2.000, 0.000)");
}

// The maker's tools print floats from their 7 significant digits, halves away from zero.
TEST(NumberTextTest, FixedPointLikeTheMakersTools) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // 0.0625 is an exact half at three decimals and goes up to 0.063. 123456.7f is stored as
    // 123456.703125, yet prints .700 because only seven digits count. A negative value that rounds
    // to zero loses its minus sign, and 9.9996 carries into a new digit.
    const Case cases[] = {{0.0625f, 3, "0.063"},  {-0.0625f, 3, "-0.063"},     {2.25f, 1, "2.3"},
                          {-0.0001f, 3, "0.000"}, {-0.0f, 3, "0.000"},         {123456.7f, 3, "123456.700"},
                          {9.9996f, 3, "10.000"}, {1e10f, 1, "10000000000.0"}, {0.1f, 3, "0.100"}};
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(NumberText::Fixed(0.12345678901234, 3), "0.123");
    EXPECT_EQ(NumberText::Fixed(2.0005, 3), "2.001");
}

TEST(NumberTextTest, GeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Up to seven significant digits are kept and trailing zeros dropped. The exponent form takes
    // over between 0.0001 and 1e-5 at the small end and beyond seven integer digits at the large
    // end, with at least two exponent digits.
    const Case cases[] = {{0, "0"},
                          {1.5f, "1.5"},
                          {0.1f, "0.1"},
                          {0.0001f, "0.0001"},
                          {1e-5f, "1E-05"},
                          {-2.5e-7f, "-2.5E-07"},
                          {123456789.0f, "1.234568E+08"},
                          {1234567.0f, "1234567"},
                          {-3.0f, "-3"}};
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

// The value jumps from 1 to 10 at the shared time 1, so a result there reveals which interval
// produced it.
class TwoIntervals : public ::testing::Test {
protected:
    // 0..1: value t; 1..2: value 10 + t − 1.
    std::vector<LinearSplineInterval1d> intervals{{1, 0, 0, 1}, {1, 10, 1, 2}};
};

// At the shared time the later interval answers with 10. Past the end the time is held at 2,
// giving 10 + 2 - 1 = 11, and before the start the result is 0.
TEST_F(TwoIntervals, EvaluateChoosesClampsAndStartsAtZero) {
    EXPECT_FLOAT_EQ(SplineUtility::Evaluate(intervals, 1.0f), 10);
    EXPECT_FLOAT_EQ(SplineUtility::Evaluate(intervals, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SplineUtility::Evaluate(intervals, 2.5f), 11);
    EXPECT_FLOAT_EQ(SplineUtility::Evaluate(intervals, -1.0f), 0);
}

// Sampling at 0, 0.5, 1, 1.5 and 2 gives 1 at the shared time, where a single evaluation gives 10.
// The old 99 is discarded and the end time is included.
TEST_F(TwoIntervals, SamplingKeepsTheSharedEndOnTheFirstInterval) {
    std::vector<float> samples{99};
    SplineUtility::Evaluate(intervals, samples, 0.5f);
    std::vector<float> expected{0, 0.5f, 1, 10.5f, 11};
    EXPECT_EQ(samples, expected);
}

TEST_F(TwoIntervals, SamplingRejectsANonPositiveStep) {
    std::vector<float> samples{99};
    for (float step : {0.0f, -0.5f}) {
        try {
            SplineUtility::Evaluate(intervals, samples, step);
            ADD_FAILURE() << "no error for step " << step;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "stepT must > 0.");
        }
    }
    // A rejected step must leave the output untouched, so the check has to come before the vector
    // is cleared.
    EXPECT_EQ(samples, std::vector<float>{99});
}

TEST_F(TwoIntervals, DumpListsOneLinePerInterval) {
    LogCapture log;
    SplineUtility::Dump(intervals);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "0\t 0.0-1.0 1.000t + 0.000\n1\t 1.0-2.0 1.000t + 10.000\n");
}

// Against a flat zero curve the error is the point's length. Between 0 and 4 the inner points have
// lengths 5, 1 and 2, so the result is 5 and the (9, 9, 9) ends do not count. Between 3 and 4
// nothing lies inside, which gives 0.
TEST(SplineUtilityMaxError, MeasuresOnlyTheInnerPoints) {
    CubicSplineInterval3d flat(Vector3(), Vector3(), Vector3(), Vector3(), 0, 4);
    std::vector<Vector3> points{{9, 9, 9}, {0, 3, 4}, {0, 1, 0}, {0, 0, 2}, {9, 9, 9}};
    EXPECT_FLOAT_EQ(SplineUtility::EvaluateMaxError(flat, points, 0, 4), 5);
    EXPECT_FLOAT_EQ(SplineUtility::EvaluateMaxError(flat, points, 3, 4), 0);
    std::vector<float> values{0, -2, 1};
    EXPECT_FLOAT_EQ(SplineUtility::EvaluateMaxError(CubicSplineInterval1d(0.0f, 0.0f), values, 0, 3), 2);
}

}  // namespace
