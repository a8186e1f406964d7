#pragma once

#include <vector>

#include "engine/math/Vector3.h"

// Re-spaces a polyline at a fixed step along the line: the first point, then the points at arc
// lengths step, 2 × step, ... strictly before the end (the last input point is not added).
struct PathPointEqualizer {
    // A walk longer than 10000 steps (a non-positive step never ends) stops, logs "TooLongPath"
    // as an exception and returns what it has.
    static std::vector<engine::Vector3> Equalize(const std::vector<engine::Vector3>& points,
                                                 float stepLength);
};
