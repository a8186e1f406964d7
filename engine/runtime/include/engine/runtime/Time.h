#pragma once

namespace engine {

// The frame clock. Scaled time follows timeScale; unscaled time is real time capped by
// maximumDeltaTime. The frame loop advances it; tests may set the fields directly.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;

    // Starts a new frame that lasted realSeconds of wall-clock time.
    static void Advance(float realSeconds) {
        unscaledDeltaTime = realSeconds < maximumDeltaTime ? realSeconds : maximumDeltaTime;
        deltaTime = unscaledDeltaTime * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDeltaTime;
        realtimeSinceStartup += realSeconds;
        ++frameCount;
    }

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        realtimeSinceStartup = 0.0;
        frameCount = 0;
    }
};

}  // namespace engine
