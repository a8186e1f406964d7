// Each level's sky, from its sun and ground: the sun's height and colour set the time of day, so a
// low yellow sun gets a dusk and a high white one a clear noon; the horizon leans toward the sun's
// colour and the ground's, so the hazed far ground and the sky meet without a seam.
#include <algorithm>

#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

using engine::Vector3;

Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

constexpr Vector3 kNoonZenith{0.2f, 0.42f, 0.8f};
constexpr Vector3 kDuskZenith{0.25f, 0.27f, 0.52f};
constexpr Vector3 kNoonHorizon{0.74f, 0.84f, 0.95f};
constexpr Vector3 kDuskHorizon{0.98f, 0.72f, 0.5f};

// 0 for a white or bluish sun, 1 for a deep yellow one.
float Warmth(const LevelSun& sun) {
    return std::clamp((sun.color.x - sun.color.z) / 0.45f, 0.0f, 1.0f);
}

// 0 for a sun 50 degrees or more above the horizon, 1 at 25 degrees or lower.
float Lowness(const LevelSun& sun) {
    return std::clamp((50.0f - sun.euler.x) / 25.0f, 0.0f, 1.0f);
}

}  // namespace

LevelSky SkyFor(const LevelSun& sun, Vector3 groundColor) {
    float dusk = Warmth(sun) * (0.4f + 0.6f * Lowness(sun));
    LevelSky sky;
    sky.zenith = Mix(Mix(kNoonZenith, kDuskZenith, dusk), groundColor, 0.1f);
    sky.horizon = Mix(Mix(kNoonHorizon, kDuskHorizon, dusk), sun.color, 0.15f);
    sky.below = Mix(sky.horizon, groundColor, 0.5f);
    sky.sun = sun.color;
    sky.sunGlow = 0.45f + 0.35f * dusk;
    return sky;
}

LevelSky PaleSkyFor(const LevelSun& sun, Vector3 groundColor) {
    LevelSky sky;
    sky.zenith = {0.78f, 0.85f, 0.94f};
    sky.horizon = {0.97f, 0.97f, 0.98f};
    sky.below = Mix(sky.horizon, groundColor, 0.5f);
    sky.sun = sun.color;
    sky.sunGlow = 0.3f;
    return sky;
}

}  // namespace contentgen
