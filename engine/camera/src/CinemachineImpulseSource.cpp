/*
 * Sends an impulse to the shared ImpulseManager with this component's definition, starting at its
 * own position unless the caller gives another.
 */
#include "engine/camera/CinemachineImpulseSource.h"

#include "engine/camera/ImpulseManager.h"
#include "engine/core/GameObject.h"

namespace engine {

void CinemachineImpulseSource::GenerateImpulse(Vector3 velocity) {
    GenerateImpulseAt(transform()->position(), velocity);
}

void CinemachineImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    ImpulseManager::instance().AddImpulse(position, velocity, m_ImpulseDefinition);
}

}  // namespace engine
