/*
 * Keeps the running camera impulses and sums their push at a given point. Sources add impulses and
 * listeners query them; finished ones are removed on a query, so no per-frame update is needed.
 */
#include "engine/camera/ImpulseManager.h"

#include "engine/runtime/Time.h"

namespace engine {

ImpulseManager& ImpulseManager::instance() {
    static ImpulseManager manager;
    return manager;
}

float ImpulseManager::CurrentTime() const {
    return ignoreTimeScale ? Time::unscaledTime : Time::time;
}

// Both start times are stored with an impulse, so ignoreTimeScale can change while it runs and the
// elapsed time still comes from a matching pair of clocks.
float ImpulseManager::Elapsed(const Impulse& impulse) const {
    return ignoreTimeScale ? Time::unscaledTime - impulse.startUnscaledTime : Time::time - impulse.startTime;
}

void ImpulseManager::AddImpulse(Vector3 position, Vector3 velocity, const ImpulseDefinition& definition) {
    impulses_.push_back({position, velocity, definition, Time::time, Time::unscaledTime});
}

void ImpulseManager::DropFinished() {
    std::erase_if(impulses_, [this](const Impulse& impulse) {
        // The strict comparison keeps an impulse of zero duration alive for queries at the very
        // time it was added.
        return Elapsed(impulse) > impulse.definition.m_TimeEnvelope.Duration();
    });
}

int ImpulseManager::ActiveImpulseCount() {
    DropFinished();
    return static_cast<int>(impulses_.size());
}

Vector3 ImpulseManager::DisplacementAt(Vector3 position, bool horizontalDistanceOnly) {
    DropFinished();
    Vector3 sum;
    for (const Impulse& impulse : impulses_) {
        Vector3 offset = position - impulse.position;
        // Only the distance used for falloff ignores height; the impulse's velocity keeps its
        // vertical part.
        if (horizontalDistanceOnly)
            offset.y = 0.0f;
        float elapsed = Elapsed(impulse);
        const ImpulseDefinition& shape = impulse.definition;
        float strength = shape.m_AmplitudeGain * shape.m_TimeEnvelope.Value(elapsed) * shape.Wave(elapsed) *
                         shape.Falloff(offset.magnitude());
        sum += impulse.velocity * strength;
    }
    return sum;
}

}  // namespace engine
