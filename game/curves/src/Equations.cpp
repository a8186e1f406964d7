/*
 * Solves polynomials up to degree three, with shared templates doing the work in float or double.
 * A cubic whose leading coefficient vanishes is passed down to the quadratic, which in turn
 * handles the linear case itself. Real cubics go through complex arithmetic, and only roots that
 * come out nearly real are reported. The public functions choose the precision and copy the
 * results out.
 */
#include "curves/Equations.h"

#include <cmath>

#include "curves/Complex.h"

namespace Pelto {

namespace {

template <class Real>
int SolveQuadraticIn(Real& x0, Real& x1, Real a, Real b, Real c) {
    const Real none = Equations::NoRoot;
    // With a and b both zero the result is 0 roots, even when c is zero too and every x would do.
    if (a == 0) {
        x1 = none;
        if (b != 0) {
            x0 = -c / b;
            return 1;
        }
        x0 = none;
        return 0;
    }
    Real discriminant = b * b + a * -4 * c;
    if (discriminant < 0) {
        x0 = x1 = none;
        return 0;
    }
    // The sign of g is chosen to add to −b in magnitude: x² − 3x + 2 has g = 1, so x0 = (1 + 3) /
    // 2 = 2 and x1 = 2 / 2 = 1.
    Real g = std::sqrt(discriminant);
    // The larger root first, free of cancellation; the other from the product of the roots.
    x0 = ((b < 0 ? g : -g) - b) / (2 * a);
    // b = c = 0 leaves a double root at 0, where the product rule would divide 0 by 0.
    x1 = x0 == 0 ? Real(0) : c / (x0 * a);
    return 2;
}

template <class Real>
ComplexOf<Real> SmallestImaginarySum(const ComplexOf<Real> (&u)[3], const ComplexOf<Real> (&w)[3],
                                     ComplexOf<Real>& chosenU, ComplexOf<Real>& chosenW) {
    using Cx = ComplexOf<Real>;
    const int pairs[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    // A tie between the first two pairs goes to the second; later pairs must be strictly better to
    // replace the current best.
    int best = std::fabs(Cx::CreateAdd(u[0], w[0]).i) < std::fabs(Cx::CreateAdd(u[0], w[1]).i) ? 0 : 1;
    for (int k = 2; k < 6; ++k) {
        Real candidate = std::fabs(Cx::CreateAdd(u[pairs[k][0]], w[pairs[k][1]]).i);
        if (candidate < std::fabs(Cx::CreateAdd(u[pairs[best][0]], w[pairs[best][1]]).i))
            best = k;
    }
    chosenU = u[pairs[best][0]];
    chosenW = w[pairs[best][1]];
    return Cx::CreateAdd(chosenU, chosenW);
}

// Cardano on the depressed cubic y³ + 3P × y + Q = 0, x = y − B/3; `a` is not zero.
template <class Real>
int SolveCubicIn(Real (&x)[3], Real a, Real b, Real c, Real d, Real epsilon) {
    using Cx = ComplexOf<Real>;
    Real k = 1 / a;
    // For x³ − 6x² + 11x − 6, B = −6, P = −1/3 and Q = 0. P³ + (Q/2)² is then −1/27, so the square
    // roots are imaginary although the roots 1, 2 and 3 are real.
    Real B = k * b;
    Real P = (k * c - B * B / 3) / 3;
    Real Q = k * d - B * (k * c) / 3 + 2 * B * B * B / 27;
    Cx s0, s1;
    Cx(P * P * P + (Q / 2) * (Q / 2), 0).Sqrt(s0, s1);
    Cx U = Cx::CreateAdd(Cx(-Q / 2, 0), s0);
    Cx W = Cx::CreateAdd(Cx(-Q / 2, 0), s1);
    Cx u[3], w[3];
    U.CubicRoot(u[0], u[1], u[2]);
    W.CubicRoot(w[0], w[1], w[2]);
    Cx chosenU, chosenW;
    Cx y[3];
    y[0] = SmallestImaginarySum(u, w, chosenU, chosenW);
    const Cx omega(Real(-0.5), static_cast<Real>(-0.8660254037844385));
    const Cx omegaBar = Cx::CreateConjucate(omega);
    // The other two roots turn the same chosen pair by opposite cube roots of unity, so chosenU
    // and chosenW must stay together.
    y[1] = Cx::CreateMul(omega, chosenU);
    y[1].Madd(omegaBar, chosenW);
    y[2] = Cx::CreateMul(omegaBar, chosenU);
    y[2].Madd(omega, chosenW);
    x[0] = x[1] = x[2] = Equations::NoRoot;
    int found = 0;
    // Accepted roots are packed to the front in the order of y, not sorted. The test is strict, so
    // an epsilon of 0 accepts none.
    for (const Cx& root : y) {
        if (std::fabs(root.i) < epsilon)
            x[found++] = -B / 3 + root.r;
    }
    return found;
}

}  // namespace

bool Equations::SolveLinear(float& x, float a, float b) {
    if (a != 0.0f) {
        x = -b / a;
        return true;
    }
    x = NoRoot;
    return false;
}

int Equations::SolveQuadratic(float& x0, float& x1, float a, float b, float c) {
    return SolveQuadraticIn(x0, x1, a, b, c);
}

int Equations::SolveCubic(float& x0, float& x1, float& x2, float a, float b, float c, float d,
                          float epsilon) {
    // Here epsilon does double duty: it bounds a as well as the imaginary parts.
    if (std::fabs(a) < epsilon) {
        x2 = NoRoot;
        return SolveQuadratic(x0, x1, b, c, d);
    }
    float x[3];
    int found = SolveCubicIn(x, a, b, c, d, epsilon);
    x0 = x[0];
    x1 = x[1];
    x2 = x[2];
    return found;
}

int Equations::SolveCubicD(float& x0, float& x1, float& x2, float a, float b, float c, float d,
                           float epsilon) {
    if (a == 0.0f) {
        x2 = NoRoot;
        return SolveQuadratic(x0, x1, b, c, d);
    }
    double x[3];
    // Naming double explicitly widens the float arguments; NoRoot is itself a float value, so it
    // survives the narrowing below unchanged.
    int found = SolveCubicIn<double>(x, a, b, c, d, epsilon);
    x0 = static_cast<float>(x[0]);
    x1 = static_cast<float>(x[1]);
    x2 = static_cast<float>(x[2]);
    return found;
}

int Equations::SolveCubicD(double& x0, double& x1, double& x2, double a, double b, double c, double d,
                           double epsilon) {
    if (a == 0.0) {
        x2 = NoRoot;
        return SolveQuadraticIn(x0, x1, b, c, d);
    }
    double x[3];
    int found = SolveCubicIn(x, a, b, c, d, epsilon);
    x0 = x[0];
    x1 = x[1];
    x2 = x[2];
    return found;
}

}  // namespace Pelto
