#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// What every spline of the library offers, over one value type.
template <class T>
class ISpline {
public:
    virtual ~ISpline() = default;
    virtual float BeginTime() const = 0;
    virtual float EndTime() const = 0;
    virtual int IntervalCount() const = 0;
    // Empties `outputPoints` and fills it with values every `stepT`; throws when stepT <= 0.
    virtual void Evaluate(std::vector<T>& outputPoints, float stepT) const = 0;
    virtual T Evaluate(float t) const = 0;
    // Writes the spline's pieces to the curve log.
    virtual void Dump() const = 0;
};

using ISpline1d = ISpline<float>;
using ISpline3d = ISpline<engine::Vector3>;
