#pragma once

#include "Engine.h"
#include "engine/camera/CameraPath.h"
#include "engine/camera/PathFollower.h"

// Places its object on a camera path at a position along it, with a fixed world offset, turned
// to the path's horizontal heading. The position comes from the scene data (or an animation);
// this component only keeps it in the path's range.
class PathDollyCart : public engine::PathFollower {
public:
    Ref<engine::CameraPath> m_Path;
    Vector3 _offset;
    engine::PositionUnits m_PositionUnits = engine::PositionUnits::Distance;
    float m_Position = 0.0f;

    static void DescribeType(TypeBuilder<PathDollyCart>& t) {
        t.Field("m_Path", &PathDollyCart::m_Path)
            .Field("_offset", &PathDollyCart::_offset)
            .Field("m_PositionUnits", &PathDollyCart::m_PositionUnits)
            .Field("m_Position", &PathDollyCart::m_Position)
            .Within(-engine::kMaxContentDistance, engine::kMaxContentDistance);
    }

    void SetCartPosition(float distanceAlongPath);

    void LateUpdate() override { SetCartPosition(m_Position); }
};

// The replay folder's scene components, for the game's type registration.
void RegisterReplayCameraTypes();
