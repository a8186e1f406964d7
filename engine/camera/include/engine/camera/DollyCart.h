#pragma once

#include "engine/camera/CameraPath.h"
#include "engine/camera/PathFollower.h"

namespace engine {

// Moves its object along a path at a constant speed, facing along the path. Switching the
// component off stops it where it is.
class DollyCart : public PathFollower {
public:
    enum class UpdateMethod { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    Ref<CameraPath> m_Path;
    UpdateMethod m_UpdateMethod = UpdateMethod::Update;
    PositionUnits m_PositionUnits = PositionUnits::Distance;
    // Units of m_PositionUnits per second of game time.
    float m_Speed = 0.0f;
    float m_Position = 0.0f;

    static void DescribeType(TypeBuilder<DollyCart>& t) {
        t.Field("m_Path", &DollyCart::m_Path)
            .Field("m_UpdateMethod", &DollyCart::m_UpdateMethod)
            .Field("m_PositionUnits", &DollyCart::m_PositionUnits)
            .Field("m_Speed", &DollyCart::m_Speed)
            .Within(-kMaxContentSpeed, kMaxContentSpeed)
            .Field("m_Position", &DollyCart::m_Position)
            .Within(-kMaxContentDistance, kMaxContentDistance);
    }

    // Standardises the position on the path and places the object there.
    void SetCartPosition(float position);

    void Update() override { Step(UpdateMethod::Update); }
    void FixedUpdate() override { Step(UpdateMethod::FixedUpdate); }
    void LateUpdate() override { Step(UpdateMethod::LateUpdate); }

private:
    void Step(UpdateMethod phase);
};

}  // namespace engine
