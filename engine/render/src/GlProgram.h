#pragma once

#include "engine/render/Gl.h"

namespace engine {

// The one shader program the scene uses, with its uniform locations. Lit meshes, unlit
// ribbons and particle discs differ by uniforms only, which keeps state changes cheap.
struct SceneProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, normalMatrix = -1, shadowMatrix = -1, mainTexST = -1;
    GLint color = -1, mainTex = -1, lit = -1, roundSprite = -1;
    GLint lightDirection = -1, lightColor = -1, ambient = -1;
    GLint shadowMap = -1, shadowStrength = -1, receiveShadows = -1, shadowTexel = -1, softShadows = -1;
    GLint shadowBias = -1;
    GLint cameraPosition = -1, hazeColor = -1, hazeStart = -1, hazeEnd = -1;
};

// Depth only, for the shadow map.
struct DepthProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1;
};

// Throw RenderError with the compiler's log when a shader does not build.
SceneProgram BuildSceneProgram();
DepthProgram BuildDepthProgram();

}  // namespace engine
