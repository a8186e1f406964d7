#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// How a position along a path is measured: in path units (waypoint index plus fraction), in
// distance from the start, or as a fraction of the whole length.
enum class PositionUnits { PathUnits = 0, Distance = 1, Normalized = 2 };

// A curve in the path's local space that carts and cameras move along. Subclasses give the
// shape in path units; this base turns the other units into path units through a table of
// arc lengths, and brings out-of-range positions back into range (wrapping when looped).
// Distances are measured in the path's local space, so they equal world distances unless the
// path's object is scaled.
class CameraPath : public Component {
public:
    // Samples per path unit in the arc-length table.
    int m_Resolution = 20;

    static void DescribeType(TypeBuilder<CameraPath>& t) {
        t.Field("m_Resolution", &CameraPath::m_Resolution);
    }

    virtual bool Looped() const = 0;
    virtual float MinPos() const { return 0.0f; }
    virtual float MaxPos() const = 0;
    // False for a path that has nothing to evaluate (no waypoints).
    virtual bool HasShape() const = 0;

    float PathLength() const;
    float StandardizePos(float pathUnits) const;
    float StandardizePathDistance(float distance) const;
    float StandardizeUnit(float position, PositionUnits units) const;
    float ToNativePathUnits(float position, PositionUnits units) const;
    float FromPathNativeUnits(float pathUnits, PositionUnits units) const;

    // World-space position, tangent (derivative along path units) and orientation (looking
    // along the tangent, rolled by the waypoints' roll) at a position in the given units.
    Vector3 EvaluatePosition(float position, PositionUnits units = PositionUnits::PathUnits) const;
    Vector3 EvaluateTangent(float position, PositionUnits units = PositionUnits::PathUnits) const;
    Quaternion EvaluateOrientation(float position, PositionUnits units = PositionUnits::PathUnits) const;

    // Throws ContentError naming the object and field when the path cannot be evaluated.
    void Validate() const;
    std::string ContentProblem() const override;

protected:
    // In local space, at a standardised position in path units.
    virtual Vector3 EvaluateLocalPosition(float pathUnits) const = 0;
    virtual Vector3 EvaluateLocalTangent(float pathUnits) const = 0;
    virtual float EvaluateRoll(float) const { return 0.0f; }
    // Empty when the path is usable; otherwise the field at fault and what is wrong with it.
    virtual std::pair<std::string, std::string> Problem() const = 0;
    // Changes whenever the shape changes, so the arc-length table knows when to rebuild.
    virtual std::vector<float> ShapeKey() const = 0;

    void Awake() override;

private:
    void RefreshDistanceTable() const;
    float PathUnitsToDistance(float pathUnits) const;
    float DistanceToPathUnits(float distance) const;

    mutable std::vector<float> cachedKey_;
    mutable int cachedResolution_ = -1;
    mutable bool cacheValid_ = false;
    // cumulativeDistance_[i] = arc length from MinPos to MinPos + i * step_.
    mutable std::vector<float> cumulativeDistance_;
    mutable float step_ = 1.0f;
};

}  // namespace engine
