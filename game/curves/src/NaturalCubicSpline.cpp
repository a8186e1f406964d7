/*
 * Holds a natural cubic spline through 3D points as a list of time intervals, each with its own
 * cubic. Construction does the solving once through BuildNatural; evaluation and dumping then only
 * hand the finished intervals to SplineUtility.
 */
#include "curves/NaturalCubicSpline.h"

#include <stdexcept>
#include <utility>

#include "NaturalIntervals.h"
#include "curves/SplineUtility.h"

using engine::Vector3;

namespace {

// Without given times the points sit one time unit apart, starting at 0.
std::vector<float> IndexTimes(size_t count) {
    std::vector<float> times(count);
    for (size_t i = 0; i < count; ++i)
        times[i] = static_cast<float>(i);
    return times;
}

}  // namespace

NaturalCubicSpline::NaturalCubicSpline(std::vector<Vector3> points) {
    // The times must be made before points is moved from, since they depend on its size.
    std::vector<float> times = IndexTimes(points.size());
    Initialize(std::move(points), std::move(times));
}

NaturalCubicSpline::NaturalCubicSpline(std::vector<Vector3> points, std::vector<float> times) {
    Initialize(std::move(points), std::move(times));
}

// Once this check has passed at least one interval exists, because the first point is kept
// whatever its time.
void NaturalCubicSpline::Initialize(std::vector<Vector3> points, std::vector<float> times) {
    if (points.empty())
        throw std::invalid_argument("NaturalCubicSpline: needs at least one point");
    intervals = curves_detail::BuildNatural(std::move(points), std::move(times), "NaturalCubicSpline");
}

// The accel arguments are half the second derivative at each end, the form NaturalInterval works
// with.
CubicSplineInterval3d NaturalCubicSpline::CreateInterval(Vector3 point0, Vector3 point1, Vector3 accel0,
                                                         Vector3 accel1, float t0, float t1) {
    return curves_detail::NaturalInterval(point0, point1, accel0, accel1, t0, t1);
}

float NaturalCubicSpline::BeginTime() const {
    return intervals.empty() ? 0.0f : intervals.front().t0;
}

float NaturalCubicSpline::EndTime() const {
    return intervals.empty() ? 0.0f : intervals.back().t1;
}

void NaturalCubicSpline::Evaluate(std::vector<Vector3>& outputPoints, float stepT) const {
    SplineUtility::Evaluate(intervals, outputPoints, stepT);
}

Vector3 NaturalCubicSpline::Evaluate(float t) const {
    return SplineUtility::Evaluate(intervals, t);
}

void NaturalCubicSpline::Dump() const {
    SplineUtility::Dump(intervals);
}
