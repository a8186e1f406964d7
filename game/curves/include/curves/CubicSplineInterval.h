/*
 * Stores one cubic piece as coefficients in time local to its start, so value and derivative both
 * subtract t0 first. t1 marks the end but never enters the polynomial.
 */
#pragma once

#include <string>

#include "curves/ISplineInterval.h"
#include "curves/NumberText.h"
#include "engine/math/Vector3.h"

// ((a3 × u + a2) × u + a1) × u + a0 over [t0, t1], u = t − t0.
template <class T>
class CubicSplineInterval final : public ISplineInterval<T> {
public:
    // The zero defaults matter to the constant constructor, which sets only a0.
    T a3{};
    T a2{};
    T a1{};
    T a0{};
    float t0 = 0.0f;
    float t1 = 0.0f;

    CubicSplineInterval(T a3_, T a2_, T a1_, T a0_, float t0_, float t1_)
        : a3(a3_), a2(a2_), a1(a1_), a0(a0_), t0(t0_), t1(t1_) {}
    // A constant piece of zero length at t.
    CubicSplineInterval(T p, float t) : a0(p), t0(t), t1(t) {}

    float BeginT() const override { return t0; }
    float EndT() const override { return t1; }
    T Evaluate(float t) const override {
        float u = t - t0;
        return ((a3 * u + a2) * u + a1) * u + a0;
    }
    // Differentiates the nested form: a3 = 1, a2 = 2, a1 = 3 at u = 2 gives (3 × 2 + 4) × 2 + 3 =
    // 23.
    T EvaluateDerivative(float t) const override {
        float u = t - t0;
        return (a3 * 3.0f * u + a2 * 2.0f) * u + a1;
    }

    // The printed t is the local u, not absolute time.
    std::string ToString() const {
        return NumberText::Fixed(t0, 1) + "-" + NumberText::Fixed(t1, 1) + " " + NumberText::Fixed(a3, 3) +
               "t^3 + " + NumberText::Fixed(a2, 3) + "t^2 + " + NumberText::Fixed(a1, 3) + "t + " +
               NumberText::Fixed(a0, 3);
    }
};

using CubicSplineInterval1d = CubicSplineInterval<float>;
using CubicSplineInterval3d = CubicSplineInterval<engine::Vector3>;
