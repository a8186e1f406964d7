/*
 * Puts a cart at a point on its path, facing along it, and registers the replay camera components
 * by name.
 */
#include "replay/PathDollyCart.h"

#include "replay/FramingCamera.h"

void PathDollyCart::SetCartPosition(float distanceAlongPath) {
    if (!m_Path)
        return;
    // The standardized value is stored, because LateUpdate feeds it back in on the next frame.
    m_Position = m_Path->StandardizeUnit(distanceAlongPath, m_PositionUnits);
    transform()->SetPosition(m_Path->EvaluatePosition(m_Position, m_PositionUnits) + _offset);
    Vector3 tangent = m_Path->EvaluateTangent(m_Position, m_PositionUnits);
    // The cart turns about the vertical only: it never pitches or rolls with the track.
    transform()->SetRotation(Quaternion::LookRotation(Vector3(tangent.x, 0.0f, tangent.z), Vector3::up()));
}

void RegisterReplayCameraTypes() {
    auto& registry = engine::TypeRegistry::instance();
    // This one name stands for both types, so a repeated call registers nothing.
    if (registry.Find("PathDollyCart"))
        return;
    registry.Register<PathDollyCart, Behaviour>("PathDollyCart");
    registry.Register<FramingCamera, Behaviour>("FramingCamera");
}
