// Independent references: GSL's cubic and tridiagonal solvers, and the plain Cox-de Boor recursion
// for the span-local B-spline evaluation. Seeds are fixed so a failure reproduces.
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_poly.h>
#include <gsl/gsl_vector.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "curves/BSpline1d.h"
#include "curves/BSpline3d.h"
#include "curves/Equations.h"
#include "curves/LinearEquation.h"

using engine::Vector3;
using Pelto::Equations;

namespace {

// Coefficients of a x^3 + b x^2 + c x + d, highest power first, the order in which SolveCubicD
// takes them.
struct Cubic {
    float a, b, c, d;
};

// Three roots at least 1 apart in [-10, 10], with coefficients rounded to float as callers pass them.
Cubic RandomWellSeparatedCubic(std::mt19937& rng) {
    std::uniform_real_distribution<double> root(-10, 10), scale(0.5, 2), sign(-1, 1);
    std::array<double, 3> r;
    // Sorting first means only the two neighbouring gaps need testing. If either is below 1, all
    // three roots are drawn again.
    do {
        for (double& x : r)
            x = root(rng);
        std::sort(r.begin(), r.end());
    } while (r[1] - r[0] < 1 || r[2] - r[1] < 1);
    // The magnitude stays between 0.5 and 2 with either sign, so the cubic cannot degenerate into
    // a quadratic and the test can divide by it.
    double a = scale(rng) * (sign(rng) < 0 ? -1 : 1);
    // Expands a(x - r0)(x - r1)(x - r2): a = 1 with roots 1, 2, 3 gives 1, -6, 11, -6. Rounding
    // shifts the true roots a little, so r is not returned and the test solves the rounded cubic
    // for its reference.
    return {static_cast<float>(a), static_cast<float>(-a * (r[0] + r[1] + r[2])),
            static_cast<float>(a * (r[0] * r[1] + r[0] * r[2] + r[1] * r[2])),
            static_cast<float>(-a * r[0] * r[1] * r[2])};
}

TEST(GslReference, SolveCubicDMatchesGslOnWellSeparatedRoots) {
    std::mt19937 rng(20240607);
    double worstDouble = 0, worstFloat = 0;
    for (int n = 0; n < 100000; ++n) {
        Cubic q = RandomWellSeparatedCubic(rng);
        std::array<double, 3> ref;
        // GSL solves the monic form, hence the divisions. Widening a to double first keeps the
        // three quotients from being rounded to float.
        double a = q.a;
        ASSERT_EQ(gsl_poly_solve_cubic(q.b / a, q.c / a, q.d / a, &ref[0], &ref[1], &ref[2]), 3);
        // Three roots about 1 or more apart span about 2, so the largest magnitude is at least
        // about 1 and the relative error stays meaningful when one root is near zero.
        double scale = std::max({std::fabs(ref[0]), std::fabs(ref[1]), std::fabs(ref[2])});

        std::array<double, 3> ours;
        ASSERT_EQ(Equations::SolveCubicD(ours[0], ours[1], ours[2], q.a, q.b, q.c, q.d, 1e-4), 3) << n;
        // GSL returns three roots in ascending order, so sorting ours pairs root k with ref[k]
        // whatever order SolveCubicD writes them in.
        std::sort(ours.begin(), ours.end());
        std::array<float, 3> narrow;
        ASSERT_EQ(Equations::SolveCubicD(narrow[0], narrow[1], narrow[2], q.a, q.b, q.c, q.d, 1e-4f), 3) << n;
        std::sort(narrow.begin(), narrow.end());
        for (int k = 0; k < 3; ++k) {
            worstDouble = std::max(worstDouble, std::fabs(ours[k] - ref[k]) / scale);
            worstFloat = std::max(worstFloat, std::fabs(narrow[k] - ref[k]) / scale);
        }
    }
    std::printf(
        "SolveCubicD vs gsl_poly_solve_cubic, 100000 cubics: largest relative root error %.3g "
        "(double results), %.3g (float results)\n",
        worstDouble, worstFloat);
    // Half a float ulp is at most 2^-24, about 6e-8 relative, so the float bound below leaves
    // roughly a factor of two. The double bound is far tighter because those results are not
    // narrowed.
    EXPECT_LT(worstDouble, 1e-9);
    // Narrowing to float alone costs up to half a float ulp.
    EXPECT_LT(worstFloat, 1.2e-7);
}

TEST(GslReference, SolveTridiagonalMatchesGslOnDominantSystems) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> off(-1, 1), margin(0.5f, 2), rhs(-10, 10);
    std::uniform_int_distribution<int> size(1, 200);
    double worst = 0;
    for (int system = 0; system < 500; ++system) {
        const int n = size(rng);
        // Row i occupies a[3i] to a[3i + 2] as sub-diagonal, diagonal, super-diagonal. The first
        // row has no sub-diagonal and the last no super-diagonal, so those entries stay 0.
        std::vector<float> a(3 * n, 0.0f), b(n);
        gsl_vector* diag = gsl_vector_alloc(n);
        // GSL wants n - 1 off-diagonal entries, e above and f below the diagonal. For n = 1 the
        // length is held at 1 so that no empty vector is requested.
        gsl_vector* e = gsl_vector_alloc(std::max(1, n - 1));
        gsl_vector* f = gsl_vector_alloc(std::max(1, n - 1));
        gsl_vector* rhsVector = gsl_vector_alloc(n);
        gsl_vector* x = gsl_vector_alloc(n);
        for (int i = 0; i < n; ++i) {
            float sub = i > 0 ? off(rng) : 0.0f;
            float super = i + 1 < n ? off(rng) : 0.0f;
            // The diagonal exceeds the sum of its neighbours' magnitudes by at least 0.5, so each
            // system has a unique solution and elimination needs no pivoting. With sub 0.5, super
            // -0.25 and margin 1, d is 1.75 or -1.75.
            float d = (std::fabs(sub) + std::fabs(super) + margin(rng)) * (off(rng) < 0 ? -1.0f : 1.0f);
            a[3 * i] = sub;
            a[3 * i + 1] = d;
            a[3 * i + 2] = super;
            b[i] = rhs(rng);
            gsl_vector_set(diag, i, d);
            gsl_vector_set(rhsVector, i, b[i]);
            // GSL indexes f from the second row, so row i's sub-diagonal goes to f[i - 1] while
            // its super-diagonal goes to e[i].
            if (i > 0)
                gsl_vector_set(f, i - 1, sub);
            if (i + 1 < n)
                gsl_vector_set(e, i, super);
        }
        std::vector<float> ours(n);
        LinearEquation::SolveTridiagonal(a, b, ours);
        // A single equation has no off-diagonals to hand to GSL, so its reference is the plain
        // quotient.
        if (n == 1) {
            gsl_vector_set(x, 0, b[0] / a[1]);
        } else {
            ASSERT_EQ(gsl_linalg_solve_tridiag(diag, e, f, rhsVector, x), GSL_SUCCESS);
        }
        // The largest error is divided by the largest reference component, so a component close to
        // zero does not inflate the result.
        double scale = 0, error = 0;
        for (int i = 0; i < n; ++i) {
            scale = std::max(scale, std::fabs(gsl_vector_get(x, i)));
            error = std::max(error, std::fabs(ours[i] - gsl_vector_get(x, i)));
        }
        worst = std::max(worst, error / scale);
        for (gsl_vector* v : {diag, e, f, rhsVector, x})
            gsl_vector_free(v);
    }
    std::printf("SolveTridiagonal vs gsl_linalg_solve_tridiag, 500 systems: largest relative error %.3g\n",
                worst);
    EXPECT_LT(worst, 1e-5);
}

// Gaps of at least 0.05 make the times strictly increasing, so no two samples share a time.
std::vector<float> IncreasingTimes(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> gap(0.05f, 2.0f);
    std::vector<float> times(count);
    float t = std::uniform_real_distribution<float>(-3, 3)(rng);
    for (float& time : times) {
        time = t;
        t += gap(rng);
    }
    return times;
}

// Every knot, both ends, outside the range and random times in between.
std::vector<float> ProbeTimes(std::mt19937& rng, const std::vector<float>& knots) {
    // Starting from a copy of the knots tests the exact span boundaries, where picking the wrong
    // neighbour would show. The knots must not be empty because front and back are read.
    std::vector<float> probes(knots);
    std::uniform_real_distribution<float> inside(knots.front() - 0.5f, knots.back() + 0.5f);
    for (int i = 0; i < 200; ++i)
        probes.push_back(inside(rng));
    return probes;
}

TEST(RecursionReference, SpanEvaluationEqualsTheFullRecursion) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> value(-100, 100);
    std::uniform_int_distribution<int> count(1, 24);
    for (int curve = 0; curve < 300; ++curve) {
        // Orders cycle through 0 to 5, and N is raised to at least the order. Every fourth curve
        // loops; those curve numbers are odd, so loops meet orders 3, 1 and 5 in turn.
        const int order = curve % 6;
        const int N = std::max(count(rng), order);
        const bool loop = curve % 4 == 3;
        std::vector<Vector3> samples(N);
        for (Vector3& p : samples)
            p = {value(rng), value(rng), value(rng)};
        BSpline3d spline(samples, IncreasingTimes(rng, N), order, loop);
        for (float t : ProbeTimes(rng, spline.knots)) {
            Vector3 fast = spline.Evaluate(t);
            Vector3 plain = spline.EvaluateByRecursion(t);
            // Equality is exact, with no tolerance: both evaluations must yield the same floats,
            // so reordering the arithmetic in just one of them can fail here.
            ASSERT_TRUE(fast.x == plain.x && fast.y == plain.y && fast.z == plain.z)
                << "order " << order << " N " << N << " loop " << loop << " t " << t;
        }
        std::vector<float> values(N);
        for (float& v : values)
            v = value(rng);
        BSpline1d spline1(values, IncreasingTimes(rng, N), order, loop);
        for (float t : ProbeTimes(rng, spline1.knots))
            ASSERT_EQ(spline1.Evaluate(t), spline1.EvaluateByRecursion(t));
    }
}

}  // namespace
