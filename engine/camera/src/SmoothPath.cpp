/*
 * Describes a smooth path as a Catmull-Rom spline through the waypoints, where whole path units
 * fall on waypoints and the fraction runs along the segment between two of them. Position and
 * tangent share SegmentAt, which picks the four control points around a segment, while roll is
 * blended between the segment's two ends only. ShapeKey tells the base class when its distance
 * table is out of date.
 */
#include "engine/camera/SmoothPath.h"

#include <cmath>

namespace engine {

float SmoothPath::MaxPos() const {
    int count = static_cast<int>(m_Waypoints.size());
    if (count <= 1)
        return 0.0f;
    // Four waypoints give 3 on an open path and 4 on a looped one, whose extra segment leads from
    // the last waypoint back to the first.
    return static_cast<float>(m_Looped ? count : count - 1);
}

int SmoothPath::SegmentCount() const {
    int count = static_cast<int>(m_Waypoints.size());
    if (count <= 1)
        return 0;
    return m_Looped ? count : count - 1;
}

Vector3 SmoothPath::ControlPoint(int index) const {
    int count = static_cast<int>(m_Waypoints.size());
    // The remainder of a negative index is negative in C++, hence the second step: with 4
    // waypoints, -1 becomes -1, then 3.
    if (m_Looped)
        return m_Waypoints[static_cast<size_t>(((index % count) + count) % count)].position;
    // Open ends continue straight, so the curve leaves the end waypoints along their chord.
    if (index < 0)
        return 2.0f * m_Waypoints[0].position - m_Waypoints[1].position;
    if (index >= count)
        return 2.0f * m_Waypoints[static_cast<size_t>(count - 1)].position -
               m_Waypoints[static_cast<size_t>(count - 2)].position;
    return m_Waypoints[static_cast<size_t>(index)].position;
}

// Needs at least one segment, which callers check first. Clamping the index puts the end of the
// path in the last segment: on an open path of 4 waypoints, 3.0 gives index 2 and t = 1.
SmoothPath::Segment SmoothPath::SegmentAt(float pathUnits) const {
    int segments = SegmentCount();
    int index = Mathf::Clamp(static_cast<int>(std::floor(pathUnits)), 0, segments - 1);
    float t = Mathf::Clamp01(pathUnits - static_cast<float>(index));
    return {ControlPoint(index - 1), ControlPoint(index), ControlPoint(index + 1), ControlPoint(index + 2),
            t};
}

Vector3 SmoothPath::EvaluateLocalPosition(float pathUnits) const {
    if (m_Waypoints.empty())
        return Vector3::zero();
    if (SegmentCount() == 0)
        return m_Waypoints[0].position;
    auto [p0, p1, p2, p3, t] = SegmentAt(pathUnits);
    Vector3 a = 2.0f * p1;
    Vector3 b = p2 - p0;
    Vector3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    Vector3 d = -1.0f * p0 + 3.0f * p1 - 3.0f * p2 + p3;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so the curve passes through each waypoint
    // and neighbouring segments meet.
    return 0.5f * (a + t * (b + t * (c + t * d)));
}

Vector3 SmoothPath::EvaluateLocalTangent(float pathUnits) const {
    if (SegmentCount() == 0)
        return Vector3::forward();
    auto [p0, p1, p2, p3, t] = SegmentAt(pathUnits);
    Vector3 b = p2 - p0;
    Vector3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    Vector3 d = -1.0f * p0 + 3.0f * p1 - 3.0f * p2 + p3;
    // The derivative of the position polynomial by t, so a, b, c and d must stay in step with
    // EvaluateLocalPosition. It is not normalized.
    return 0.5f * (b + t * (2.0f * c + t * 3.0f * d));
}

float SmoothPath::EvaluateRoll(float pathUnits) const {
    int segments = SegmentCount();
    if (segments == 0)
        return m_Waypoints.empty() ? 0.0f : m_Waypoints[0].roll;
    int index = Mathf::Clamp(static_cast<int>(std::floor(pathUnits)), 0, segments - 1);
    size_t from = static_cast<size_t>(index);
    // The modulo matters on a looped path, where the last segment ends at waypoint 0; on an open
    // path from + 1 is already in range.
    size_t to = (from + 1) % m_Waypoints.size();
    return Mathf::LerpAngle(m_Waypoints[from].roll, m_Waypoints[to].roll,
                            pathUnits - static_cast<float>(index));
}

std::pair<std::string, std::string> SmoothPath::Problem() const {
    if (m_Waypoints.empty())
        return {"m_Waypoints", "a path needs at least one waypoint"};
    for (size_t i = 0; i < m_Waypoints.size(); ++i) {
        const Vector3& p = m_Waypoints[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            !std::isfinite(m_Waypoints[i].roll))
            return {"m_Waypoints[" + std::to_string(i) + "]", "is not a finite number"};
    }
    return {};
}

// Roll is left out because it does not affect distances, so changing it does not rebuild the
// table.
std::vector<float> SmoothPath::ShapeKey() const {
    std::vector<float> key;
    key.reserve(m_Waypoints.size() * 3 + 1);
    key.push_back(m_Looped ? 1.0f : 0.0f);
    for (const Waypoint& w : m_Waypoints)
        key.insert(key.end(), {w.position.x, w.position.y, w.position.z});
    return key;
}

}  // namespace engine
