/*
 * Passes construction on to BSplineBase and logs the spline as text, supplying a formatter that
 * rounds vector components to two decimals, so finer differences vanish.
 */
#include "curves/BSpline3d.h"

#include "curves/CurveLog.h"
#include "curves/NumberText.h"

using engine::Vector3;

BSpline3d::BSpline3d(const std::vector<Vector3>& points, const std::vector<float>& times, int order,
                     bool loop)
    : BSplineBase<Vector3>(points, times, order, loop) {}

std::string BSpline3d::DumpText() const {
    return BSplineBase<Vector3>::DumpText([](Vector3 value) { return NumberText::Fixed(value, 2); });
}

void BSpline3d::Dump() const {
    CurveLog::Message(DumpText());
}
