#pragma once

#include <vector>

#include "curves/CubicSplineInterval.h"
#include "curves/ISpline.h"

// A cubic spline through points at times 0, 1, 2, ... with Catmull-Rom tangents, merging runs of
// points into one interval while the interval stays within maxError of the points it skips.
class CubicSpline final : public ISpline3d {
public:
    CubicSpline(const std::vector<engine::Vector3>& points, float maxError);

    float BeginTime() const override;
    float EndTime() const override;
    int IntervalCount() const override { return static_cast<int>(intervals.size()); }
    void Evaluate(std::vector<engine::Vector3>& outputPoints, float stepT) const override;
    engine::Vector3 Evaluate(float t) const override;
    void Dump() const override;

    // The Hermite cubic from p0 at t0 to p1 at t1 with derivatives v0 and v1.
    static CubicSplineInterval3d CreateInterval(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 v0,
                                                engine::Vector3 v1, float t0, float t1);

    std::vector<CubicSplineInterval3d> intervals;
};
