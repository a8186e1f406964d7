#pragma once

#include <vector>

#include "engine/camera/ImpulseDefinition.h"
#include "engine/math/Math.h"

namespace engine {

// The shakes under way, shared by every source and listener. Impulses measure their age in game
// time, or in real time while ignoreTimeScale is on, so a shake can play at full speed while
// the game is slowed down.
class ImpulseManager {
public:
    struct Impulse {
        Vector3 position;
        Vector3 velocity;
        ImpulseDefinition definition;
        float startTime = 0.0f;
        float startUnscaledTime = 0.0f;
    };

    static ImpulseManager& instance();

    bool ignoreTimeScale = false;

    // Seconds on the clock impulses currently age by.
    float CurrentTime() const;
    void AddImpulse(Vector3 position, Vector3 velocity, const ImpulseDefinition& definition);
    // Sum of every live impulse at a position; finished impulses are dropped.
    Vector3 DisplacementAt(Vector3 position, bool horizontalDistanceOnly = false);
    // Impulses still playing.
    int ActiveImpulseCount();
    // The impulses added and not yet dropped.
    const std::vector<Impulse>& impulses() const { return impulses_; }
    void Clear() { impulses_.clear(); }

private:
    float Elapsed(const Impulse& impulse) const;
    void DropFinished();

    std::vector<Impulse> impulses_;
};

}  // namespace engine
