#pragma once

#include "engine/math/Math.h"

namespace engine {

// The main light's orthographic view fitted around the shadow casters' bounds.
struct ShadowSetup {
    Matrix4x4 viewProjection;
    // Maps world positions to shadow-map texture coordinates and depth in 0..1.
    Matrix4x4 textureMatrix;
    // Depth range of the light's view in world units (converts world-unit biases).
    float depthRange = 1.0f;
};

ShadowSetup FitShadow(Quaternion lightRotation, const Bounds& casters);

}  // namespace engine
