/*
 * Projects a point onto a line given by a start and a direction vector, in 2D and 3D. The shared
 * result is a parameter counted in lengths of lineVector: 0 is lineBegin, 1 is lineBegin +
 * lineVector. The segment functions clamp that parameter to 0..1 and then turn it into a position.
 */
#include "curves/GeometryUtil.h"

#include <stdexcept>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace Pelto {

namespace {

// A zero vector would make both projections compute 0 / 0, so it is refused before the division.
float SquaredLengthOrThrow(float squaredLength) {
    if (squaredLength == 0.0f)
        throw std::invalid_argument("GeometryUtil: lineVector is zero");
    return squaredLength;
}

}  // namespace

// Begin (0, 0), vector (4, 0) and point (1, 3) give 4 / 16 = 0.25, a quarter of the way along.
float GeometryUtil::GetNearestTimeInLine(Vector2 lineBegin, Vector2 lineVector, Vector2 point) {
    return Vector2::Dot(point - lineBegin, lineVector) / SquaredLengthOrThrow(lineVector.sqrMagnitude());
}

float GeometryUtil::GetNearestTimeInLine(Vector3 lineBegin, Vector3 lineVector, Vector3 point) {
    return Vector3::Dot(point - lineBegin, lineVector) / SquaredLengthOrThrow(lineVector.sqrMagnitude());
}

float GeometryUtil::GetNearestTimeInLineSegment(Vector2 lineBegin, Vector2 lineVector, Vector2 point) {
    return Mathf::Clamp01(GetNearestTimeInLine(lineBegin, lineVector, point));
}

float GeometryUtil::GetNearestTimeInLineSegment(Vector3 lineBegin, Vector3 lineVector, Vector3 point) {
    return Mathf::Clamp01(GetNearestTimeInLine(lineBegin, lineVector, point));
}

// A point past an end lands on that end: on the same line (6, 0) gives 1.5, clamped to 1, so the
// result is (4, 0).
Vector2 GeometryUtil::GetNearestInLineSegment(Vector2 lineBegin, Vector2 lineVector, Vector2 point) {
    return lineBegin + lineVector * GetNearestTimeInLineSegment(lineBegin, lineVector, point);
}

Vector3 GeometryUtil::GetNearestInLineSegment(Vector3 lineBegin, Vector3 lineVector, Vector3 point) {
    return lineBegin + lineVector * GetNearestTimeInLineSegment(lineBegin, lineVector, point);
}

}  // namespace Pelto
