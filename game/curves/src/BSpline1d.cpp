/*
 * Passes construction on to BSplineBase and logs the spline as text, supplying a formatter that
 * prints floats in shortest general form.
 */
#include "curves/BSpline1d.h"

#include "curves/CurveLog.h"
#include "curves/NumberText.h"

BSpline1d::BSpline1d(const std::vector<float>& points, const std::vector<float>& times, int order, bool loop)
    : BSplineBase<float>(points, times, order, loop) {}

std::string BSpline1d::DumpText() const {
    return BSplineBase<float>::DumpText([](float value) { return NumberText::General(value); });
}

void BSpline1d::Dump() const {
    CurveLog::Message(DumpText());
}
