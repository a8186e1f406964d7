#pragma once

namespace Pelto {

// Real roots of linear, quadratic and cubic equations. Outputs without a root hold NoRoot; found
// roots fill x0, then x1, then x2.
struct Equations {
    static constexpr float NoRoot = -3.4028235e38f;

    // a × x + b = 0.
    static bool SolveLinear(float& x, float a, float b);
    // a × x² + b × x + c = 0; a double root counts twice.
    static int SolveQuadratic(float& x0, float& x1, float a, float b, float c);
    // a × x³ + b × x² + c × x + d = 0 by Cardano in single precision; |a| < epsilon falls back to
    // the quadratic. A root counts when its imaginary part is below epsilon.
    static int SolveCubic(float& x0, float& x1, float& x2, float a, float b, float c, float d, float epsilon);
    // The same in double precision; only a = 0 exactly falls back to the quadratic.
    static int SolveCubicD(float& x0, float& x1, float& x2, float a, float b, float c, float d,
                           float epsilon);
    // SolveCubicD without narrowing its results to float, for callers (and checks) that want them whole.
    static int SolveCubicD(double& x0, double& x1, double& x2, double a, double b, double c, double d,
                           double epsilon);
};

}  // namespace Pelto
