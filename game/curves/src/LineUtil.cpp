/*
 * Turns a list of points into a new polyline, either by walking it at even steps of arc length or
 * by sampling a uniform B-spline that uses the points as controls. The overloads that return a
 * list pass a fresh one to the overloads that fill it. B-spline sampling goes through
 * BSplineEvaluate, which blends degree + 1 neighbouring controls with the basis weights.
 */
#include "curves/LineUtil.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector3;

LineUtil::Points LineUtil::Resample(const Points& inputs, float distance) {
    Points result;
    Resample(inputs, distance, result);
    return result;
}

// A step of 0 or less, or fewer than two inputs, adds nothing, not even the single input point.
void LineUtil::Resample(const Points& inputs, float distance, Points& result) {
    if (distance <= 0.0f || inputs.size() < 2)
        return;
    result.push_back(inputs.front());
    float walked = 0.0f;
    for (size_t i = 0; i + 1 < inputs.size(); ++i) {
        Vector3 a = inputs[i];
        Vector3 b = inputs[i + 1];
        float length = (b - a).magnitude();
        // Distance from a to the next sample, equal to result.size() * distance - walked, so the
        // step carries over corners. Points at 0, 3 and 5 with step 2 give c = 2 in the first
        // segment and c = 1 in the second, hence samples 0, 2, 4 and then the end point 5.
        float c = distance - (walked - static_cast<float>(static_cast<int>(result.size()) - 1) * distance);
        while (c <= length) {
            result.push_back(a + (b - a) * Mathf::Clamp01(c / length));
            c += distance;
        }
        walked += length;
    }
    // The rule is a squared distance of 1e-10, not the vector equality's own tolerance.
    if ((inputs.back() - result.back()).sqrMagnitude() >= 1e-10f)
        result.push_back(inputs.back());
}

LineUtil::Points LineUtil::BSpline(const Points& points, int div, int degree, bool cyclic) {
    Points result;
    BSpline(points, div, degree, cyclic, result);
    return result;
}

// Writes points.size() * div + 1 samples. The result is cleared before points is read again, so
// the two must be different lists.
void LineUtil::BSpline(const Points& points, int div, int degree, bool cyclic, Points& result) {
    if (points.empty())
        throw std::invalid_argument("LineUtil.BSpline: points is empty");
    if (div == 0)
        throw std::invalid_argument("LineUtil.BSpline: div must not be 0");
    result.clear();
    int sampleCount = static_cast<int>(points.size()) * div;
    // Starting half a step early makes an open curve begin on the first point and finish on the
    // last, because ControlIndex repeats the end points there. A cyclic curve runs from 0 to n,
    // where it meets its start.
    float t0 = cyclic ? 0.0f : -0.5f;
    for (int i = 0; i <= sampleCount; ++i) {
        float t = t0 + static_cast<float>(i) / static_cast<float>(div);
        result.push_back(BSplineEvaluate(points, t, degree, cyclic));
    }
}

namespace {

// Open curves repeat their end points; cyclic ones wrap. A full modulo rather than one wrap keeps
// short cyclic lists with wide (zero-weight) degrees inside the list.
int ControlIndex(int b, int n, bool cyclic) {
    if (b >= 0 && b < n)
        return b;
    if (cyclic)
        return ((b % n) + n) % n;
    return b < 0 ? 0 : n - 1;
}

float BasisWeight(int degree, float basisT, float t) {
    if (degree == 2)
        return LineUtil::BSplineBasisWeight2(basisT, t);
    if (degree == 1)
        return LineUtil::BsplineBasisWeight1(basisT, t);
    return 0.0f;
}

}  // namespace

// The ceiling picks the first control whose basis can reach t. For degree 2 and t = 1.2 it is
// ceil(-0.3) = 0, and controls 0, 1 and 2 weigh 0.045, 0.71 and 0.245, which add up to 1.
Vector3 LineUtil::BSplineEvaluate(const Points& points, float t, int degree, bool cyclic) {
    if (points.empty())
        throw std::invalid_argument("LineUtil.BSplineEvaluate: points is empty");
    int n = static_cast<int>(points.size());
    int first = static_cast<int>(std::ceil(t - static_cast<float>(degree + 1) * 0.5f));
    Vector3 sum;
    for (int j = 0; j <= degree; ++j) {
        int b = first + j;
        float w = BasisWeight(degree, static_cast<float>(b), t);
        sum += points[ControlIndex(b, n, cyclic)] * w;
    }
    return sum;
}

// A tent of height 1 at basisT falling to 0 one unit away, so degree 1 interpolates linearly
// between neighbours.
float LineUtil::BsplineBasisWeight1(float basisT, float t) {
    float u = t - basisT;
    if (u < -1.0f)
        return 0.0f;
    if (u < 0.0f)
        return 1.0f + u;
    if (u < 1.0f)
        return 1.0f - u;
    return 0.0f;
}

float LineUtil::BSplineBasisWeight2(float basisT, float t) {
    float u = t - basisT;
    if (u < -1.5f)
        return 0.0f;
    if (u < -0.5f)
        return 0.5f * (u + 1.5f) * (u + 1.5f);
    if (u < 0.5f)
        return 0.75f - u * u;
    if (u < 1.5f)
        return 0.5f * (u - 1.5f) * (u - 1.5f);
    return 0.0f;
}
