/*
 * Fixes the templated spline base to float points, adding only construction and text dumps.
 */
#pragma once

#include <string>
#include <vector>

#include "curves/BSplineBase.h"

class BSpline1d final : public BSplineBase<float> {
public:
    BSpline1d(const std::vector<float>& points, const std::vector<float>& times, int order, bool loop);

    void Dump() const override;
    std::string DumpText() const;
};
