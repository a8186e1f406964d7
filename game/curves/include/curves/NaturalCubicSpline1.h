#pragma once

#include <vector>

#include "curves/CubicSplineInterval.h"
#include "curves/ISpline.h"

// The one-dimensional natural cubic spline through values at given times. Built from no values it
// has no intervals, and then only BeginTime, EndTime, IntervalCount and sampling are meaningful.
class NaturalCubicSpline1 final : public ISpline1d {
public:
    NaturalCubicSpline1(std::vector<float> points, std::vector<float> times);

    float BeginTime() const override;
    float EndTime() const override;
    int IntervalCount() const override { return static_cast<int>(intervals.size()); }
    void Evaluate(std::vector<float>& outputPoints, float stepT) const override;
    float Evaluate(float t) const override;
    void Dump() const override;

    static CubicSplineInterval1d CreateInterval(float point0, float point1, float accel0, float accel1,
                                                float t0, float t1);

    std::vector<CubicSplineInterval1d> intervals;
};
