/*
 * Builds the interval list once, in the constructor, by giving BuildAdaptive a factory for
 * candidate cubics; sampling, evaluation and dumping then read that list through SplineUtility.
 */
#include "curves/CubicSpline.h"

#include "AdaptiveIntervals.h"
#include "curves/SplineUtility.h"

using engine::Vector3;

CubicSpline::CubicSpline(const std::vector<Vector3>& points, float maxError) {
    // Tangents need two points, as each end reads its neighbour; with fewer, BuildAdaptive returns
    // before the lambda could index the empty v.
    std::vector<Vector3> v =
        points.size() >= 2 ? curves_detail::CatmullRomTangents(points) : std::vector<Vector3>();
    intervals = curves_detail::BuildAdaptive<CubicSplineInterval3d>(points, maxError, [&](int s, int e) {
        return CreateInterval(points[s], points[e], v[s], v[e], static_cast<float>(s), static_cast<float>(e));
    });
}

CubicSplineInterval3d CubicSpline::CreateInterval(Vector3 p0, Vector3 p1, Vector3 v0, Vector3 v1, float t0,
                                                  float t1) {
    float d = t1 - t0;
    // Matches value and derivative at both ends, in time counted from t0: p0 = 0, p1 = 1, zero
    // tangents and d = 1 give 3s² − 2s³.
    Vector3 a2 = (3.0f * (p1 - p0) / d - 2.0f * v0 - v1) / d;
    Vector3 a3 = (2.0f * (p0 - p1) / d + v0 + v1) / (d * d);
    return CubicSplineInterval3d(a3, a2, v0, p0, t0, t1);
}

float CubicSpline::BeginTime() const {
    return intervals.empty() ? 0.0f : intervals.front().t0;
}

float CubicSpline::EndTime() const {
    return intervals.empty() ? 0.0f : intervals.back().t1;
}

void CubicSpline::Evaluate(std::vector<Vector3>& outputPoints, float stepT) const {
    SplineUtility::Evaluate(intervals, outputPoints, stepT);
}

Vector3 CubicSpline::Evaluate(float t) const {
    return SplineUtility::Evaluate(intervals, t);
}

void CubicSpline::Dump() const {
    SplineUtility::Dump(intervals);
}
