/*
 * Holds a natural cubic spline through plain float values, solved once at construction by the same
 * BuildNatural template that serves vectors. Later calls only read the stored intervals.
 */
#include "curves/NaturalCubicSpline1.h"

#include <utility>

#include "NaturalIntervals.h"
#include "curves/SplineUtility.h"

// The name only labels the error raised when there are fewer times than points. An empty point
// list is accepted and leaves no intervals.
NaturalCubicSpline1::NaturalCubicSpline1(std::vector<float> points, std::vector<float> times)
    : intervals(curves_detail::BuildNatural(std::move(points), std::move(times), "NaturalCubicSpline1")) {}

CubicSplineInterval1d NaturalCubicSpline1::CreateInterval(float point0, float point1, float accel0,
                                                          float accel1, float t0, float t1) {
    return curves_detail::NaturalInterval(point0, point1, accel0, accel1, t0, t1);
}

// With no intervals there is no first one to read, so an empty spline begins and ends at 0.
float NaturalCubicSpline1::BeginTime() const {
    return intervals.empty() ? 0.0f : intervals.front().t0;
}

float NaturalCubicSpline1::EndTime() const {
    return intervals.empty() ? 0.0f : intervals.back().t1;
}

void NaturalCubicSpline1::Evaluate(std::vector<float>& outputPoints, float stepT) const {
    SplineUtility::Evaluate(intervals, outputPoints, stepT);
}

float NaturalCubicSpline1::Evaluate(float t) const {
    return SplineUtility::Evaluate(intervals, t);
}

void NaturalCubicSpline1::Dump() const {
    SplineUtility::Dump(intervals);
}
