#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Pelto {

// Nearest points on the line lineBegin + s × lineVector. A zero lineVector has no direction and
// is rejected.
struct GeometryUtil {
    static float GetNearestTimeInLine(engine::Vector2 lineBegin, engine::Vector2 lineVector,
                                      engine::Vector2 point);
    static float GetNearestTimeInLine(engine::Vector3 lineBegin, engine::Vector3 lineVector,
                                      engine::Vector3 point);
    // s clamped to [0, 1]: the segment from lineBegin to lineBegin + lineVector.
    static float GetNearestTimeInLineSegment(engine::Vector2 lineBegin, engine::Vector2 lineVector,
                                             engine::Vector2 point);
    static float GetNearestTimeInLineSegment(engine::Vector3 lineBegin, engine::Vector3 lineVector,
                                             engine::Vector3 point);
    static engine::Vector2 GetNearestInLineSegment(engine::Vector2 lineBegin, engine::Vector2 lineVector,
                                                   engine::Vector2 point);
    static engine::Vector3 GetNearestInLineSegment(engine::Vector3 lineBegin, engine::Vector3 lineVector,
                                                   engine::Vector3 point);
};

}  // namespace Pelto
