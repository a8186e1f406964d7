#pragma once

#include <vector>

#include "engine/camera/CameraPath.h"

namespace engine {

// A path through its waypoints with a continuous tangent (a Catmull-Rom curve). Position n in
// path units is waypoint n; a looped path closes back from the last waypoint to the first.
class SmoothPath : public CameraPath {
public:
    struct Waypoint {
        Vector3 position;
        // Degrees about the path's direction, for carts and cameras that bank.
        float roll = 0.0f;

        static void DescribeFields(RecordFields<Waypoint>& f) {
            f.Field("position", &Waypoint::position).Field("roll", &Waypoint::roll);
        }
    };

    bool m_Looped = false;
    std::vector<Waypoint> m_Waypoints;

    static void DescribeType(TypeBuilder<SmoothPath>& t) {
        t.Field("m_Looped", &SmoothPath::m_Looped).Field("m_Waypoints", &SmoothPath::m_Waypoints);
    }

    bool Looped() const override { return m_Looped; }
    float MaxPos() const override;
    bool HasShape() const override { return !m_Waypoints.empty(); }

protected:
    Vector3 EvaluateLocalPosition(float pathUnits) const override;
    Vector3 EvaluateLocalTangent(float pathUnits) const override;
    float EvaluateRoll(float pathUnits) const override;
    std::pair<std::string, std::string> Problem() const override;
    std::vector<float> ShapeKey() const override;

private:
    struct Segment {
        Vector3 p0, p1, p2, p3;
        float t;
    };
    // The four control points around the segment holding pathUnits, and the fraction within it.
    Segment SegmentAt(float pathUnits) const;
    Vector3 ControlPoint(int index) const;
    int SegmentCount() const;
};

}  // namespace engine
