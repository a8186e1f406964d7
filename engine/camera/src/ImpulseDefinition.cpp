#include "engine/camera/ImpulseDefinition.h"

#include <cmath>

namespace engine {

namespace {
// A camera shake reads as a shake, not a sway, at around ten swings a second.
constexpr float kBaseFrequency = 9.0f;

float NonNegative(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}
}  // namespace

float ImpulseTimeEnvelope::Duration() const {
    return NonNegative(m_AttackTime) + NonNegative(m_SustainTime) + NonNegative(m_DecayTime);
}

float ImpulseTimeEnvelope::Value(float elapsed) const {
    float attack = NonNegative(m_AttackTime);
    float sustain = NonNegative(m_SustainTime);
    float decay = NonNegative(m_DecayTime);
    if (elapsed < 0.0f)
        return 0.0f;
    if (elapsed < attack)
        return Mathf::SmoothStep(0.0f, 1.0f, elapsed / attack);
    elapsed -= attack;
    if (elapsed <= sustain)
        return 1.0f;
    elapsed -= sustain;
    if (elapsed < decay)
        return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, elapsed / decay);
    return 0.0f;
}

float ImpulseDefinition::Wave(float elapsed) const {
    float phase = 2.0f * Mathf::PI * kBaseFrequency * m_FrequencyGain * elapsed;
    // Two incommensurate swings so the motion does not look like a metronome.
    return 0.7f * std::cos(phase) + 0.3f * std::cos(2.31f * phase);
}

float ImpulseDefinition::Falloff(float distance) const {
    if (distance <= m_ImpactRadius)
        return 1.0f;
    if (m_DissipationDistance <= 0.0f)
        return 0.0f;
    return 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (distance - m_ImpactRadius) / m_DissipationDistance);
}

}  // namespace engine
