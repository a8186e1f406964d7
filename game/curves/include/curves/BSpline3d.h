/*
 * Fixes the spline base to engine::Vector3 points; times stay a separate list of floats, as with
 * scalar points.
 */
#pragma once

#include <string>
#include <vector>

#include "curves/BSplineBase.h"
#include "engine/math/Vector3.h"

class BSpline3d final : public BSplineBase<engine::Vector3> {
public:
    BSpline3d(const std::vector<engine::Vector3>& points, const std::vector<float>& times, int order,
              bool loop);

    void Dump() const override;
    std::string DumpText() const;
};
