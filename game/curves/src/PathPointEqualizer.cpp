/*
 * Turns a polyline into points a fixed distance apart, measured along the path and not straight
 * across its corners. Equalize keeps its place in one Walk: an inner loop crosses segments that
 * end before the next point is due, and each outer turn then emits one interpolated point. The
 * first input point is always emitted; the last one is not added when the walk runs out.
 */
#include "curves/PathPointEqualizer.h"

#include <stdexcept>
#include <string>

#include "curves/CurveLog.h"
#include "curves/NumberText.h"
#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr int kMaxSteps = 10000;

// pos is the distance covered inside the segment, rem the distance left to the next output point.
struct Walk {
    int segment = 0;
    float pos = 0.0f;
    float rem = 0.0f;
    float length = 0.0f;
};

void LogTooLongPath(int where, const Walk& walk, size_t pointCount, float stepLength) {
    std::string message = "TooLongPath(" + std::to_string(where) + ") " + std::to_string(walk.segment) + "/" +
                          std::to_string(pointCount) + "\t " + NumberText::General(walk.pos) + "\t " +
                          NumberText::General(stepLength) + "  --  " + NumberText::General(walk.rem) + " " +
                          NumberText::General(walk.length);
    CurveLog::Exception(std::runtime_error(message));
}

}  // namespace

std::vector<Vector3> PathPointEqualizer::Equalize(const std::vector<Vector3>& points, float stepLength) {
    std::vector<Vector3> output;
    if (points.size() < 2)
        return output;
    output.push_back(points[0]);
    auto segmentLength = [&](int k) { return (points[k + 1] - points[k]).magnitude(); };
    Walk walk{0, 0.0f, stepLength, segmentLength(0)};
    int steps = 1;
    while (true) {
        // For x = 0, 1, 3 and a step of 1.5, the first segment uses up 1, leaving rem 0.5, and the
        // point lands at x = 1.5. Using >= also passes over zero-length segments, which would
        // otherwise reach the division by length below.
        while (walk.pos + walk.rem >= walk.length) {
            walk.rem -= walk.length - walk.pos;
            walk.pos = 0.0f;
            walk.segment += 1;
            if (static_cast<size_t>(walk.segment + 1) >= points.size())
                return output;
            walk.length = segmentLength(walk.segment);
            // Both loops count against one budget; a step of zero would otherwise emit the same
            // point forever.
            if (++steps > kMaxSteps) {
                LogTooLongPath(1, walk, points.size(), stepLength);
                return output;
            }
        }
        walk.pos += walk.rem;
        walk.rem = stepLength;
        const Vector3& a = points[walk.segment];
        const Vector3& b = points[walk.segment + 1];
        output.push_back(a + (b - a) * Mathf::Clamp01(walk.pos / walk.length));
        if (++steps > kMaxSteps) {
            LogTooLongPath(0, walk, points.size(), stepLength);
            return output;
        }
    }
}
