#pragma once

#include <stdexcept>
#include <vector>

#include "curves/SplineUtility.h"
#include "engine/math/Vector3.h"

namespace curves_detail {

// Catmull-Rom tangents, with a missing neighbour mirrored through the end point.
inline std::vector<engine::Vector3> CatmullRomTangents(const std::vector<engine::Vector3>& p) {
    const size_t n = p.size();
    std::vector<engine::Vector3> v(n);
    for (size_t k = 0; k < n; ++k) {
        engine::Vector3 previous = k > 0 ? p[k - 1] : 2.0f * p[0] - p[1];
        engine::Vector3 next = k + 1 < n ? p[k + 1] : 2.0f * p[n - 1] - p[n - 2];
        v[k] = (next - previous) * 0.5f;
    }
    return v;
}

// Grows each interval over as many points as it can while it stays within maxError of the points
// it skips; a neighbouring pair is always accepted, so every run advances.
template <class Interval, class MakeCandidate>
std::vector<Interval> BuildAdaptive(const std::vector<engine::Vector3>& points, float maxError,
                                    MakeCandidate makeCandidate) {
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return {Interval(engine::Vector3(), 0.0f)};
    if (n == 1)
        return {Interval(points[0], 0.0f)};
    std::vector<Interval> intervals;
    std::vector<Interval> accepted;  // holds at most the last accepted candidate
    int start = 0;
    int end = 1;
    auto addAccepted = [&]() {
        if (accepted.empty())
            throw std::logic_error("馬鹿な!!進んでない!! ");
        intervals.push_back(accepted.back());
        accepted.clear();
    };
    while (true) {
        if (end >= n) {
            if (start < n - 1)
                addAccepted();
            return intervals;
        }
        Interval candidate = makeCandidate(start, end);
        bool tooFar =
            end > start + 1 && SplineUtility::EvaluateMaxError(candidate, points, start, end) > maxError;
        if (tooFar) {
            addAccepted();
            start = end - 1;
            continue;
        }
        accepted.assign(1, candidate);
        ++end;
    }
}

}  // namespace curves_detail
