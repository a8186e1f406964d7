/*
 * Finds the recorded sample that a clock value falls in, and how far it lies towards the next one.
 */
#include "replay/SampleSearch.h"

#include <cstddef>

namespace SampleSearch {

// Scans forward from minIndex, which must be a valid index into a non-empty list.
int TimeIndex(const std::vector<float>& times, float value, int minIndex) {
    const int count = static_cast<int>(times.size());
    if (value < times[static_cast<size_t>(minIndex)])
        return minIndex;
    for (int i = minIndex; i + 1 < count; ++i) {
        if (times[static_cast<size_t>(i)] <= value && value < times[static_cast<size_t>(i) + 1])
            return i;
    }
    return minIndex;
}

float Factor(float t0, float t1, float value) {
    const float span = t1 - t0;
    // Two samples with equal times count as fully passed.
    if (!(span > 0.0f))
        return 1.0f;
    return (value - t0) / span;
}

}  // namespace SampleSearch
