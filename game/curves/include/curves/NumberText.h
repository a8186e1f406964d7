#pragma once

#include <string>

#include "engine/math/Vector3.h"

// Numbers as the maker's tools print them in the "en-US" culture: a float keeps 7 significant
// digits and a double 15 before any further rounding, halves round away from zero, and a value
// that rounds to zero loses its minus sign. Dumps compared across platforms depend on this.
struct NumberText {
    // Fixed point with `decimals` digits after the point ("F3").
    static std::string Fixed(float value, int decimals);
    static std::string Fixed(double value, int decimals);
    // The default, shortest general form ("G"): 1.5, 0.0001, 1E-05, 1.234568E+08.
    static std::string General(float value);
    // "(x, y, z)" with every component in fixed point.
    static std::string Fixed(engine::Vector3 value, int decimals);
};
