/*
 * Samples the shared impulses at the listener's position and scales the sum by its gain.
 */
#include "engine/camera/ImpulseListener.h"

#include "engine/camera/ImpulseManager.h"

namespace engine {

Vector3 ImpulseListener::Displacement(Vector3 listenerPosition) const {
    return ImpulseManager::instance().DisplacementAt(listenerPosition, m_Use2DDistance) * m_Gain;
}

}  // namespace engine
