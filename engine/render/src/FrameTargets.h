#pragma once

#include "engine/render/Gl.h"

#include "engine/render/RenderSystem.h"

namespace engine {

// The framebuffers a frame renders into: the (possibly multisampled) scene buffer, the
// resolved final frame, and the main light's shadow map. Rebuilt when the rendering size,
// the sample count or the shadow-map size changes.
class FrameTargets {
public:
    ~FrameTargets();
    void Ensure(PixelSize size, int samples, int shadowSize);
    const RenderTargetInfo& info() const { return info_; }

private:
    void DestroyScene();
    void DestroyShadow();
    void CreateScene(PixelSize size, int samples);
    void CreateShadow(int size);

    RenderTargetInfo info_;
    GLuint finalDepth_ = 0;
    GLuint shadowFramebuffer_ = 0;
};

}  // namespace engine
