/*
 * Builds the cubic pieces of a natural spline for any value type that LinearEquation can solve
 * for. BuildNatural drops points that do not advance in time, solves a tridiagonal system for half
 * the second derivative at each remaining point, and gives each neighbouring pair to
 * NaturalInterval.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "curves/CubicSplineInterval.h"
#include "curves/LinearEquation.h"

namespace curves_detail {

// Keeps only entries whose time is strictly later than the last kept one; returns how many.
template <class T>
size_t CompactByTime(std::vector<T>& points, std::vector<float>& times) {
    // Compacts in place without shrinking the lists, so only the first kept entries count
    // afterwards. Times 0, 1, 1, 0.5, 2 keep 0, 1, 2. The strict order keeps every later division
    // by a time step away from zero.
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (kept > 0 && !(times[i] > times[kept - 1]))
            continue;
        points[kept] = points[i];
        times[kept] = times[i];
        ++kept;
    }
    return kept;
}

// The accel values are the quadratic coefficients at both ends, half the second derivative. a3 and
// a1 are chosen so that the cubic in t - t0 reaches point1 at t1. Needs t1 different from t0.
template <class T>
CubicSplineInterval<T> NaturalInterval(T point0, T point1, T accel0, T accel1, float t0, float t1) {
    float d = t1 - t0;
    T a3 = (accel1 - accel0) / (3.0f * d);
    T a1 = (point1 - point0) / d - (accel1 + accel0 * 2.0f) * d / 3.0f;
    return CubicSplineInterval<T>(a3, accel0, a1, point0, t0, t1);
}

// Natural ends: the second derivative is zero at the first and last point.
template <class T>
std::vector<CubicSplineInterval<T>> BuildNatural(std::vector<T> points, std::vector<float> times,
                                                 const char* owner) {
    if (times.size() < points.size()) {
        throw std::invalid_argument(std::string(owner) + ": " + std::to_string(points.size()) +
                                    " points but only " + std::to_string(times.size()) + " times");
    }
    const size_t m = CompactByTime(points, times);
    if (m == 0)
        return {};
    if (m == 1)
        return {CubicSplineInterval<T>(points[0], 0.0f)};
    std::vector<float> a(3 * m, 0.0f);
    std::vector<T> b(m, T{});
    // The first and last rows read c = 0, which is the natural end condition. With two points
    // these are the only rows, and the result is a straight line.
    a[1] = 1.0f;
    a[3 * (m - 1) + 1] = 1.0f;
    // Each inner row makes the slopes of the two neighbouring cubics agree at point i. Values 0,
    // 1, 0 at times 0, 1, 2 give the row 1, 4, 1 with right side -6, so c[1] = -1.5.
    for (size_t i = 1; i + 1 < m; ++i) {
        float h0 = times[i] - times[i - 1];
        float h1 = times[i + 1] - times[i];
        a[3 * i] = h0;
        a[3 * i + 1] = 2.0f * (h0 + h1);
        a[3 * i + 2] = h1;
        b[i] = ((points[i + 1] - points[i]) / h1 - (points[i] - points[i - 1]) / h0) * 3.0f;
    }
    std::vector<T> c(m, T{});
    LinearEquation::SolveTridiagonal(a, b, c);
    std::vector<CubicSplineInterval<T>> intervals;
    intervals.reserve(m - 1);
    for (size_t i = 0; i + 1 < m; ++i) {
        intervals.push_back(
            NaturalInterval(points[i], points[i + 1], c[i], c[i + 1], times[i], times[i + 1]));
    }
    return intervals;
}

}  // namespace curves_detail
