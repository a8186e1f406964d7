/*
 * Stores one quadratic piece whose polynomial has its own time origin, separate from the range it
 * reports. Changing t0 or t1 moves only the bounds, while changing tCenter shifts the curve
 * itself.
 */
#pragma once

#include <string>

#include "curves/ISplineInterval.h"
#include "curves/NumberText.h"
#include "engine/math/Vector3.h"

// a0 + u × (a2 × u + a1) over [t0, t1], with u measured from tCenter rather than t0.
template <class T>
class QuadSplineInterval final : public ISplineInterval<T> {
public:
    T a2{};
    T a1{};
    // The value at tCenter, which is the start value only when tCenter equals t0.
    T a0{};
    float t0 = 0.0f;
    float t1 = 0.0f;
    float tCenter = 0.0f;

    QuadSplineInterval(T a2_, T a1_, T a0_, float t0_, float t1_, float tCenter_)
        : a2(a2_), a1(a1_), a0(a0_), t0(t0_), t1(t1_), tCenter(tCenter_) {}
    // A constant piece of zero length at t.
    QuadSplineInterval(T p, float t) : a0(p), t0(t), t1(t), tCenter(t) {}

    float BeginT() const override { return t0; }
    float EndT() const override { return t1; }
    T Evaluate(float t) const override {
        float u = t - tCenter;
        return a0 + (a2 * u + a1) * u;
    }
    // With a2 = 3, a1 = 1 and tCenter = 2, t = 4 gives 1 + 3 × 2 × 2 = 13.
    T EvaluateDerivative(float t) const override {
        float u = t - tCenter;
        return a1 + a2 * 2.0f * u;
    }

    // Leaves out tCenter, so pieces that differ only there print alike.
    std::string ToString() const {
        return NumberText::Fixed(t0, 1) + "-" + NumberText::Fixed(t1, 1) + " " + NumberText::Fixed(a2, 3) +
               "t^2 + " + NumberText::Fixed(a1, 3) + "t + " + NumberText::Fixed(a0, 3);
    }
};

using QuadSplineInterval1d = QuadSplineInterval<float>;
using QuadSplineInterval3d = QuadSplineInterval<engine::Vector3>;
