#pragma once

#include "engine/render/Gl.h"

#include "engine/render/RenderSystem.h"

namespace engine {

// Puts the finished frame on a window: one triangle covering the window, sampling the frame's
// colour texture (linearly, when the sizes differ). A copy with glBlitFramebuffer would do the
// same, but a software driver builds the code of each kind of blit at its first use, some 20 ms
// here for a window's first frame, while a program of our own is kept in the driver's shader
// cache from one start to the next.
class PresentPass {
public:
    PresentPass();
    ~PresentPass();
    PresentPass(const PresentPass&) = delete;
    PresentPass& operator=(const PresentPass&) = delete;

    // Draws `frameTexture` over all of `window` in `framebuffer`; depth, blending, culling and
    // the scissor are left off.
    void Draw(GLuint frameTexture, GLuint framebuffer, PixelSize window);

private:
    GLuint program_ = 0;
    GLuint emptyVertices_ = 0;
    GLint frame_ = -1;
};

}  // namespace engine
