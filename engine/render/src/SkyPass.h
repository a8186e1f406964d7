#pragma once

#include "engine/render/Gl.h"

#include "engine/math/Math.h"

namespace engine {

class Sky;

// What the sky needs to know of the frame.
struct SkyView {
    Matrix4x4 inverseViewProjection;
    Vector3 cameraPosition;
    Vector3 toSun{0, 1, 0};
    bool hasSun = false;
};

// Draws a sky over the whole frame, at the back: one triangle covering the screen, each pixel
// coloured by the direction it looks in. Depth is neither tested nor written.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void Draw(const Sky& sky, const SkyView& view);

private:
    GLuint program_ = 0;
    GLuint emptyVertices_ = 0;
    GLint inverseViewProjection_ = -1, cameraPosition_ = -1, toSun_ = -1, hasSun_ = -1;
    GLint zenith_ = -1, horizon_ = -1, ground_ = -1, sunColor_ = -1, sunGlow_ = -1, sunCos_ = -1;
};

}  // namespace engine
