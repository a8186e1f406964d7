/*
 * Stores one straight piece as a slope and the value at its start time; t1 only bounds the
 * reported range.
 */
#pragma once

#include <string>

#include "curves/ISplineInterval.h"
#include "curves/NumberText.h"
#include "engine/math/Vector3.h"

// a1 × (t − t0) + a0 over [t0, t1].
template <class T>
class LinearSplineInterval final : public ISplineInterval<T> {
public:
    // Stays zero in the constant constructor, which makes that piece flat.
    T a1{};
    T a0{};
    float t0 = 0.0f;
    float t1 = 0.0f;

    LinearSplineInterval(T a1_, T a0_, float t0_, float t1_) : a1(a1_), a0(a0_), t0(t0_), t1(t1_) {}
    // A constant piece of zero length at t.
    LinearSplineInterval(T p, float t) : a0(p), t0(t), t1(t) {}

    float BeginT() const override { return t0; }
    float EndT() const override { return t1; }
    // Extrapolates outside the range: a1 = 2, a0 = 5, t0 = 3 gives 7 at t = 4 and 3 at t = 2.
    T Evaluate(float t) const override { return a1 * (t - t0) + a0; }
    T EvaluateDerivative(float) const override { return a1; }

    // The printed t counts from t0.
    std::string ToString() const {
        return NumberText::Fixed(t0, 1) + "-" + NumberText::Fixed(t1, 1) + " " + NumberText::Fixed(a1, 3) +
               "t + " + NumberText::Fixed(a0, 3);
    }
};

using LinearSplineInterval1d = LinearSplineInterval<float>;
using LinearSplineInterval3d = LinearSplineInterval<engine::Vector3>;
