/*
 * Fits a chain of quadratic pieces through the points, using the point index as time. The
 * constructor picks the pieces adaptively within maxError, and the evaluation calls hand them to
 * SplineUtility.
 */
#include "curves/QuadSpline.h"

#include "AdaptiveIntervals.h"
#include "curves/SplineUtility.h"

using engine::Vector3;

QuadSpline::QuadSpline(const std::vector<Vector3>& points, float maxError) {
    std::vector<Vector3> v =
        points.size() >= 2 ? curves_detail::CatmullRomTangents(points) : std::vector<Vector3>();
    intervals = curves_detail::BuildAdaptive<QuadSplineInterval3d>(points, maxError, [&](int s, int e) {
        // s and e serve both as point indices and as times, so a piece from point 2 to point 5
        // covers t = 2 to 5.
        return CreateInterval(points[s], points[e], v[s], static_cast<float>(s), static_cast<float>(e));
    });
}

QuadSplineInterval3d QuadSpline::CreateInterval(Vector3 p0, Vector3 p1, Vector3 v0, float t0, float t1) {
    float d = t1 - t0;
    // Solves p0 + v0*d + a2*d^2 = p1; with p0 = 0, p1 = 8, v0 = 1, d = 2 this gives a2 = 1.5. t1
    // must differ from t0.
    Vector3 a2 = (p1 - p0 - v0 * d) / (d * d);
    return QuadSplineInterval3d(a2, v0, p0, t0, t1, t0);
}

float QuadSpline::BeginTime() const {
    return intervals.empty() ? 0.0f : intervals.front().t0;
}

float QuadSpline::EndTime() const {
    return intervals.empty() ? 0.0f : intervals.back().t1;
}

void QuadSpline::Evaluate(std::vector<Vector3>& outputPoints, float stepT) const {
    SplineUtility::Evaluate(intervals, outputPoints, stepT);
}

Vector3 QuadSpline::Evaluate(float t) const {
    return SplineUtility::Evaluate(intervals, t);
}

void QuadSpline::Dump() const {
    SplineUtility::Dump(intervals);
}
