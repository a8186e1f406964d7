#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// Put on a virtual camera to let the impulses near it shake its position.
class ImpulseListener : public Component {
public:
    float m_Gain = 1.0f;
    // Measure the distance to impulses in the horizontal plane only.
    bool m_Use2DDistance = false;

    static void DescribeType(TypeBuilder<ImpulseListener>& t) {
        t.Field("m_Gain", &ImpulseListener::m_Gain)
            .Field("m_Use2DDistance", &ImpulseListener::m_Use2DDistance);
    }

    // The summed shake of every impulse at a listening position.
    Vector3 Displacement(Vector3 listenerPosition) const;
};

}  // namespace engine
