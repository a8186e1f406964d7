#pragma once

#include <vector>

#include "curves/ISpline.h"
#include "curves/QuadSplineInterval.h"

// The quadratic sibling of CubicSpline: each interval leaves its start point along the start's
// Catmull-Rom tangent and reaches its end point; the end tangent plays no part.
class QuadSpline final : public ISpline3d {
public:
    QuadSpline(const std::vector<engine::Vector3>& points, float maxError);

    float BeginTime() const override;
    float EndTime() const override;
    int IntervalCount() const override { return static_cast<int>(intervals.size()); }
    void Evaluate(std::vector<engine::Vector3>& outputPoints, float stepT) const override;
    engine::Vector3 Evaluate(float t) const override;
    void Dump() const override;

    static QuadSplineInterval3d CreateInterval(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 v0,
                                               float t0, float t1);

    std::vector<QuadSplineInterval3d> intervals;
};
