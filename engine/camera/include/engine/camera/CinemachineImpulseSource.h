#pragma once

#include "engine/camera/ImpulseDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// Sends camera shakes from its object's position; listeners on virtual cameras pick them up.
class CinemachineImpulseSource : public Component {
public:
    ImpulseDefinition m_ImpulseDefinition;
    Vector3 m_DefaultVelocity{0.0f, -1.0f, 0.0f};

    static void DescribeType(TypeBuilder<CinemachineImpulseSource>& t) {
        t.Field("m_ImpulseDefinition", &CinemachineImpulseSource::m_ImpulseDefinition)
            .Field("m_DefaultVelocity", &CinemachineImpulseSource::m_DefaultVelocity);
    }

    // The velocity gives the direction and size of the first swing.
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulse() { GenerateImpulse(m_DefaultVelocity); }
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);
};

}  // namespace engine
