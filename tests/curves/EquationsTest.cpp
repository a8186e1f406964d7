/*
 * Checks the polynomial solvers and the complex numbers against examples with known roots. The
 * solvers return the number of real roots and write them to reference parameters, with kNone in
 * those that stay unused. Cubic roots are sorted before comparison, so the tests do not depend on
 * their order. Single and double precision are checked apart, with wider tolerances for the
 * former.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "curves/Complex.h"
#include "curves/Equations.h"

using Pelto::Complex;
using Pelto::ComplexD;
using Pelto::Equations;

namespace {

// This is the lowest finite float. Unlike NaN it compares equal to itself, so the tests can look
// for it with EXPECT_EQ.
constexpr float kNone = -3.4028235e38f;

TEST(EquationsLinear, RootOrNone) {
    float x = 0;
    EXPECT_TRUE(Equations::SolveLinear(x, 2, -4));
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(Equations::SolveLinear(x, 0, 1));
    EXPECT_EQ(x, kNone);
}

TEST(EquationsQuadratic, Cases) {
    struct Case {
        float a, b, c;
        int count;
        float x0, x1;
    };
    // Coefficients run from the square term down, and the larger root comes first: x² - 3x + 2
    // gives 2, then 1. A double root counts as two, and a zero leading coefficient falls back to
    // the linear equation, 2x - 4 = 0 giving 2.
    const Case cases[] = {
        {1, -3, 2, 2, 2, 1},        {0, 2, -4, 1, 2, kNone}, {1, 0, 1, 0, kNone, kNone},
        {0, 0, 5, 0, kNone, kNone}, {1, 0, 0, 2, 0, 0},      {1, -2, 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.c);
        // Both outputs start at 7, so one that the solver leaves unwritten would fail the
        // comparison with kNone.
        float x0 = 7, x1 = 7;
        EXPECT_EQ(Equations::SolveQuadratic(x0, x1, c.a, c.b, c.c), c.count);
        EXPECT_FLOAT_EQ(x0, c.x0);
        EXPECT_FLOAT_EQ(x1, c.x1);
    }
}

std::array<float, 3> Sorted(float x0, float x1, float x2) {
    std::array<float, 3> roots{x0, x1, x2};
    std::sort(roots.begin(), roots.end());
    return roots;
}

TEST(EquationsCubic, DoublePrecisionWorkedExamples) {
    struct Case {
        float a, b, c, d;
        std::array<float, 3> roots;
    };
    // The cubics are (x - 1)(x - 2)(x - 3), (x - 1)³ and x³ - x. The triple root is reported three
    // times.
    const Case cases[] = {{1, -6, 11, -6, {1, 2, 3}}, {1, -3, 3, -1, {1, 1, 1}}, {1, 0, -1, 0, {-1, 0, 1}}};
    for (const Case& c : cases) {
        float x0, x1, x2;
        ASSERT_EQ(Equations::SolveCubicD(x0, x1, x2, c.a, c.b, c.c, c.d, 0.0001f), 3);
        std::array<float, 3> roots = Sorted(x0, x1, x2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(roots[k], c.roots[k], 1e-6f);
    }
}

TEST(EquationsCubic, SinglePrecisionFindsWellSeparatedRoots) {
    float x0, x1, x2;
    // This is 2(x - 1)(x - 2)(x - 3), so the solver also has to cope with a leading coefficient
    // other than 1.
    ASSERT_EQ(Equations::SolveCubic(x0, x1, x2, 2, -12, 22, -12, 0.001f), 3);
    std::array<float, 3> roots = Sorted(x0, x1, x2);
    EXPECT_NEAR(roots[0], 1, 1e-4f);
    EXPECT_NEAR(roots[1], 2, 1e-4f);
    EXPECT_NEAR(roots[2], 3, 1e-4f);
}

TEST(EquationsCubic, OneRealRootLeavesTheOthersEmpty) {
    float x0, x1, x2;
    // (x − 2)(x² + 1)
    ASSERT_EQ(Equations::SolveCubicD(x0, x1, x2, 1, -2, 1, -2, 0.0001f), 1);
    EXPECT_NEAR(x0, 2, 1e-6f);
    EXPECT_EQ(x1, kNone);
    EXPECT_EQ(x2, kNone);
}

TEST(EquationsCubic, VanishingLeadingCoefficientSolvesTheQuadratic) {
    float x0, x1, x2 = 7;
    // The leading 1e-6 is below the threshold of 1e-4 passed last, so x² - 3x + 2 is solved
    // instead and the third output is cleared.
    EXPECT_EQ(Equations::SolveCubic(x0, x1, x2, 1e-6f, 1, -3, 2, 1e-4f), 2);
    EXPECT_FLOAT_EQ(x0, 2);
    EXPECT_FLOAT_EQ(x1, 1);
    EXPECT_EQ(x2, kNone);
    x2 = 7;
    // Two vanishing coefficients lead down to the linear equation 2x - 4 = 0.
    EXPECT_EQ(Equations::SolveCubicD(x0, x1, x2, 0, 0, 2, -4, 1e-4f), 1);
    EXPECT_FLOAT_EQ(x0, 2);
    EXPECT_EQ(x1, kNone);
    EXPECT_EQ(x2, kNone);
}

TEST(ComplexTest, ArithmeticInPlaceAndCreated) {
    Complex a(1, 2), b(3, -1);
    // (1 + 2i)(3 - i) = 3 - i + 6i + 2 = 5 + 5i.
    Complex product = Complex::CreateMul(a, b);
    EXPECT_FLOAT_EQ(product.r, 5);
    EXPECT_FLOAT_EQ(product.i, 5);
    Complex c = a;
    // Madd adds the product to what c already holds: (1, 2) + (5, 5) = (6, 7).
    c.Madd(a, b);
    EXPECT_FLOAT_EQ(c.r, 6);
    EXPECT_FLOAT_EQ(c.i, 7);
    c.Sub(Complex(6));
    c.Conjugate();
    EXPECT_FLOAT_EQ(c.r, 0);
    EXPECT_FLOAT_EQ(c.i, -7);
    EXPECT_EQ(Complex::CreateConjucate(a).i, -2);
    EXPECT_EQ(ComplexD(1.5, -0.25).ToString(), "(1.500, -0.250)");
    // A small negative value that rounds to zero prints without a minus sign.
    EXPECT_EQ(Complex(-0.0001f, 2).ToString(), "(0.000, 2.000)");
}

// Single precision keeps its float pi, which leaves x1 off the negation of x0 by about sqrt(8) x 9e-8.
TEST(ComplexTest, SinglePrecisionSquareRootsUseTheFloatPi) {
    Complex s0, s1;
    Complex(-8, 0).Sqrt(s0, s1);
    EXPECT_NEAR(s0.i, 2.828427f, 1e-6f);
    EXPECT_NEAR(s1.i, -2.828427f, 1e-6f);
    EXPECT_NEAR(s1.r, -s0.r, 1e-6f);
}

TEST(ComplexTest, RootsOfMinusEight) {
    ComplexD z(-8, 0);
    ComplexD s0, s1;
    z.Sqrt(s0, s1);
    EXPECT_NEAR(s0.i, std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(s1.i, -std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(s1.r, -s0.r, 1e-15);
    ComplexD r[3];
    z.CubicRoot(r[0], r[1], r[2]);
    // Cubing each root checks it without fixing the order in which the three are returned.
    for (const ComplexD& root : r) {
        ComplexD cube = ComplexD::CreateMul(ComplexD::CreateMul(root, root), root);
        EXPECT_NEAR(cube.r, -8, 1e-12);
        EXPECT_NEAR(cube.i, 0, 1e-12);
    }
    ComplexD principal;
    // The overload with one output gives the principal root, not the real root -2: radius 2 at 60
    // degrees is 1 + i·sqrt(3).
    z.CubicRoot(principal);
    EXPECT_NEAR(principal.r, 1, 1e-12);
    EXPECT_NEAR(principal.i, std::sqrt(3.0), 1e-12);
}

}  // namespace
