#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// Polyline resampling at equal arc length, and smoothing into a uniform B-spline whose control
// point k sits at parameter t = k. Stateless; the filling overloads let per-frame callers reuse lists.
class LineUtil {
public:
    using Points = std::vector<engine::Vector3>;

    static Points Resample(const Points& inputs, float distance);
    // Appends to `result`, whose existing points count towards the spacing: pass it empty.
    static void Resample(const Points& inputs, float distance, Points& result);

    static Points BSpline(const Points& points, int div, int degree, bool cyclic);
    // Empties `result` first.
    static void BSpline(const Points& points, int div, int degree, bool cyclic, Points& result);

    // Only degrees 1 and 2 have a basis; any other degree weighs every point 0.
    static engine::Vector3 BSplineEvaluate(const Points& points, float t, int degree, bool cyclic);
    static float BsplineBasisWeight1(float basisT, float t);
    static float BSplineBasisWeight2(float basisT, float t);
};
