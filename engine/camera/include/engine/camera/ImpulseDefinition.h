#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// The strength of a shake over time: rising over the attack, full through the sustain, fading
// over the decay. Seconds.
struct ImpulseTimeEnvelope {
    float m_AttackTime = 0.0f;
    float m_SustainTime = 0.2f;
    float m_DecayTime = 0.7f;

    static void DescribeFields(RecordFields<ImpulseTimeEnvelope>& f) {
        f.Field("m_AttackTime", &ImpulseTimeEnvelope::m_AttackTime)
            .Within(0.0, kMaxContentSeconds)
            .Field("m_SustainTime", &ImpulseTimeEnvelope::m_SustainTime)
            .Within(0.0, kMaxContentSeconds)
            .Field("m_DecayTime", &ImpulseTimeEnvelope::m_DecayTime)
            .Within(0.0, kMaxContentSeconds);
    }

    // 0 before the start and after the end, 1 during the sustain.
    float Value(float elapsed) const;
    float Duration() const;
};

// The shape of the shakes a source sends: how strong, how fast, how far they carry.
struct ImpulseDefinition {
    float m_AmplitudeGain = 1.0f;
    float m_FrequencyGain = 1.0f;
    ImpulseTimeEnvelope m_TimeEnvelope;
    // Full strength within this distance of the impulse...
    float m_ImpactRadius = 100.0f;
    // ...then fading to nothing over this further distance.
    float m_DissipationDistance = 1000.0f;

    static void DescribeFields(RecordFields<ImpulseDefinition>& f) {
        f.Field("m_AmplitudeGain", &ImpulseDefinition::m_AmplitudeGain)
            .Field("m_FrequencyGain", &ImpulseDefinition::m_FrequencyGain)
            .Field("m_TimeEnvelope", &ImpulseDefinition::m_TimeEnvelope)
            .Field("m_ImpactRadius", &ImpulseDefinition::m_ImpactRadius)
            .Field("m_DissipationDistance", &ImpulseDefinition::m_DissipationDistance);
    }

    // The oscillation of the shake, from 1 at the start, swinging about 0.
    float Wave(float elapsed) const;
    // 1 within the impact radius, falling to 0 at the end of the dissipation distance.
    float Falloff(float distance) const;
};

}  // namespace engine
