#include "engine/camera/DollyCart.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine {

void DollyCart::Step(UpdateMethod phase) {
    if (phase != m_UpdateMethod)
        return;
    // Inside a fixed step the frame delta reads as the fixed step, so one expression serves all.
    SetCartPosition(m_Position + m_Speed * Time::deltaTime);
}

void DollyCart::SetCartPosition(float position) {
    if (!m_Path)
        return;
    m_Position = m_Path->StandardizeUnit(position, m_PositionUnits);
    transform()->SetPositionAndRotation(m_Path->EvaluatePosition(m_Position, m_PositionUnits),
                                        m_Path->EvaluateOrientation(m_Position, m_PositionUnits));
}

}  // namespace engine
