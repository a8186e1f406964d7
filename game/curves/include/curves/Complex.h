#pragma once

#include <cmath>
#include <string>

#include "curves/NumberText.h"

namespace Pelto {

namespace complex_detail {

template <class Real>
struct Constants;

// The single precision keeps the float pi it has always used. The double precision uses the full pi:
// its float-rounded value would leave the second square root off the negation of the first by about
// 9e-8, and SolveCubicD's roots would be no better than 2e-8 relative instead of 1e-13.
template <>
struct Constants<float> {
    static constexpr float Pi = 3.1415927f;
    static constexpr float OneThird = 0.33333334f;
    static constexpr float TwoPiOverThree = 2.0943952f;
    // The engine's scalar functions round through double.
    static float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
    static float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), x)); }
    static float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
    static float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
    static float Pow(float x, float p) { return static_cast<float>(std::pow(static_cast<double>(x), p)); }
};

template <>
struct Constants<double> {
    static constexpr double Pi = 3.141592653589793;
    static constexpr double OneThird = 0.3333333333333333;
    static constexpr double TwoPiOverThree = 2.0943951023931953;
    static double Sqrt(double x) { return std::sqrt(x); }
    static double Atan2(double y, double x) { return std::atan2(y, x); }
    static double Cos(double x) { return std::cos(x); }
    static double Sin(double x) { return std::sin(x); }
    static double Pow(double x, double p) { return std::pow(x, p); }
};

}  // namespace complex_detail

// The few complex operations Cardano's formula needs, in one precision.
template <class Real>
struct ComplexOf {
    using C = complex_detail::Constants<Real>;

    Real r = 0;
    Real i = 0;

    constexpr ComplexOf() = default;
    constexpr explicit ComplexOf(Real r_) : r(r_), i(0) {}
    constexpr ComplexOf(Real r_, Real i_) : r(r_), i(i_) {}

    static ComplexOf CreateConjucate(ComplexOf a) { return {a.r, -a.i}; }
    static ComplexOf CreateAdd(ComplexOf a, ComplexOf b) { return {a.r + b.r, a.i + b.i}; }
    static ComplexOf CreateMul(ComplexOf a, ComplexOf b) {
        return {a.r * b.r - a.i * b.i, a.i * b.r + a.r * b.i};
    }

    void Conjugate() { i = -i; }
    void Add(ComplexOf a) { *this = CreateAdd(*this, a); }
    void Sub(ComplexOf a) { *this = {r - a.r, i - a.i}; }
    void Mul(ComplexOf a) { *this = CreateMul(*this, a); }
    void Madd(ComplexOf a, ComplexOf b) { Add(CreateMul(a, b)); }

    // x1 is the negation of x0 to within the error of the precision's pi.
    void Sqrt(ComplexOf& x0, ComplexOf& x1) const {
        Real s = C::Sqrt(Magnitude());
        Real half = Angle() / 2;
        x0 = Polar(s, half);
        x1 = Polar(s, half + C::Pi);
    }

    void CubicRoot(ComplexOf& x0, ComplexOf& x1, ComplexOf& x2) const {
        Real c = C::Pow(Magnitude(), C::OneThird);
        Real third = Angle() / 3;
        x0 = Polar(c, third);
        x1 = Polar(c, third + C::TwoPiOverThree);
        x2 = Polar(c, third + C::TwoPiOverThree * 2);
    }

    void CubicRoot(ComplexOf& x) const { x = Polar(C::Pow(Magnitude(), C::OneThird), Angle() / 3); }

    std::string ToString() const {
        return "(" + NumberText::Fixed(r, 3) + ", " + NumberText::Fixed(i, 3) + ")";
    }

private:
    Real Magnitude() const { return C::Sqrt(r * r + i * i); }
    Real Angle() const { return C::Atan2(i, r); }
    static ComplexOf Polar(Real length, Real angle) {
        return {length * C::Cos(angle), length * C::Sin(angle)};
    }
};

using Complex = ComplexOf<float>;
using ComplexD = ComplexOf<double>;

}  // namespace Pelto
