#pragma once

#include <vector>

#include "curves/CubicSplineInterval.h"
#include "curves/ISpline.h"

// The natural cubic spline (zero second derivative at both ends) through points at given times.
// Entries whose time does not increase on the last kept one are dropped.
class NaturalCubicSpline final : public ISpline3d {
public:
    // Times 0, 1, 2, ... in point order.
    explicit NaturalCubicSpline(std::vector<engine::Vector3> points);
    // `times` holds at least as many entries as `points`; needs at least one point.
    NaturalCubicSpline(std::vector<engine::Vector3> points, std::vector<float> times);

    float BeginTime() const override;
    float EndTime() const override;
    int IntervalCount() const override { return static_cast<int>(intervals.size()); }
    void Evaluate(std::vector<engine::Vector3>& outputPoints, float stepT) const override;
    engine::Vector3 Evaluate(float t) const override;
    void Dump() const override;

    static CubicSplineInterval3d CreateInterval(engine::Vector3 point0, engine::Vector3 point1,
                                                engine::Vector3 accel0, engine::Vector3 accel1, float t0,
                                                float t1);

    std::vector<CubicSplineInterval3d> intervals;

private:
    void Initialize(std::vector<engine::Vector3> points, std::vector<float> times);
};
