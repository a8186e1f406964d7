#pragma once

// One polynomial piece of a spline, valid from BeginT() to EndT(). Intervals are small values that
// are copied around, so the interface is never used to own or delete one.
template <class T>
class ISplineInterval {
public:
    virtual float BeginT() const = 0;
    virtual float EndT() const = 0;
    // Defined for any t: an interval never clamps.
    virtual T Evaluate(float t) const = 0;
    virtual T EvaluateDerivative(float t) const = 0;

protected:
    ISplineInterval() = default;
    ISplineInterval(const ISplineInterval&) = default;
    ISplineInterval& operator=(const ISplineInterval&) = default;
    ~ISplineInterval() = default;
};
