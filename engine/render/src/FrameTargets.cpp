/*
 * Creates and frees the OpenGL objects behind a frame: a colour texture with depth for the
 * finished image, multisampled buffers for the scene when more than one sample is used, and a
 * depth texture for shadows. Ensure compares the request with what info_ records and rebuilds the
 * scene group and the shadow group independently. A name of zero means nothing is there, which the
 * checks and the destroy methods rely on. A current GL context is needed throughout, destruction
 * included.
 */
#include "FrameTargets.h"

#include <string>

namespace engine {
namespace {

// Looks at whichever framebuffer is bound to GL_FRAMEBUFFER, so it has to run before another one
// is bound.
void CheckComplete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError(std::string("framebuffer ") + what + " incomplete (status 0x" +
                          std::to_string(status) + ")");
}

// The new renderbuffer is left bound but the framebuffer binding is untouched, so this can be
// called while a framebuffer is being assembled. The caller owns the name.
GLuint Renderbuffer(GLenum format, PixelSize size, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
    return id;
}

}  // namespace

FrameTargets::~FrameTargets() {
    DestroyScene();
    DestroyShadow();
}

void FrameTargets::Ensure(PixelSize size, int samples, int shadowSize) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamping comes before the comparison below: with a limit of 4, a request for 8 becomes 4 and
    // matches the stored 4, where the raw 8 would differ and rebuild the targets on each call.
    if (samples > maxSamples)
        samples = maxSamples;
    if (!(info_.size == size) || info_.samples != samples || !info_.finalFramebuffer) {
        DestroyScene();
        CreateScene(size, samples);
    }
    if (info_.shadowMapSize != shadowSize || !info_.shadowTexture) {
        DestroyShadow();
        CreateShadow(shadowSize);
    }
}

void FrameTargets::CreateScene(PixelSize size, int samples) {
    info_.size = size;
    info_.samples = samples;
    glGenTextures(1, &info_.finalColorTexture);
    glBindTexture(GL_TEXTURE_2D, info_.finalColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &info_.finalFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, info_.finalFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, info_.finalColorTexture, 0);
    // Overlays draw into the final frame and may test depth against each other.
    finalDepth_ = Renderbuffer(GL_DEPTH24_STENCIL8, size, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, finalDepth_);
    CheckComplete("final");
    if (samples > 1) {
        glGenFramebuffers(1, &info_.sceneFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, info_.sceneFramebuffer);
        info_.sceneColorRenderbuffer = Renderbuffer(GL_RGBA8, size, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  info_.sceneColorRenderbuffer);
        info_.sceneDepthRenderbuffer = Renderbuffer(GL_DEPTH24_STENCIL8, size, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  info_.sceneDepthRenderbuffer);
        CheckComplete("multisampled scene");
    } else {
        // With one sample the scene is drawn straight into the final frame. Both names are then
        // equal, which DestroyScene tests so as to delete it once.
        info_.sceneFramebuffer = info_.finalFramebuffer;
    }
}

void FrameTargets::CreateShadow(int size) {
    info_.shadowMapSize = size;
    glGenTextures(1, &info_.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, info_.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // WebGL 2 has no border colour; the scene shader treats every point outside the map as lit,
    // and the edge texels a soft shadow's outer taps may read are the map's own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison, not a depth: a reference of 0.4 against a
    // stored 0.5 gives 1, while 0.6 gives 0. The scene shader's sampler2DShadow needs this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, info_.shadowTexture, 0);
    // Depth only (glDrawBuffers: OpenGL ES and WebGL 2 have no glDrawBuffer).
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    // Both buffer settings belong to the bound framebuffer and precede the check, because desktop
    // OpenGL may report a framebuffer as incomplete when its draw or read buffer names a missing
    // colour attachment.
    glReadBuffer(GL_NONE);
    CheckComplete("shadow map");
    info_.shadowFramebuffer = shadowFramebuffer_;
}

void FrameTargets::DestroyScene() {
    if (info_.sceneFramebuffer && info_.sceneFramebuffer != info_.finalFramebuffer)
        glDeleteFramebuffers(1, &info_.sceneFramebuffer);
    if (info_.sceneColorRenderbuffer)
        glDeleteRenderbuffers(1, &info_.sceneColorRenderbuffer);
    if (info_.sceneDepthRenderbuffer)
        glDeleteRenderbuffers(1, &info_.sceneDepthRenderbuffer);
    if (info_.finalFramebuffer)
        glDeleteFramebuffers(1, &info_.finalFramebuffer);
    if (info_.finalColorTexture)
        glDeleteTextures(1, &info_.finalColorTexture);
    if (finalDepth_)
        glDeleteRenderbuffers(1, &finalDepth_);
    // Zeroed names make a repeated destroy harmless and tell Ensure to create anew even when size
    // and samples are unchanged.
    info_.sceneFramebuffer = info_.sceneColorRenderbuffer = info_.sceneDepthRenderbuffer = 0;
    info_.finalFramebuffer = info_.finalColorTexture = finalDepth_ = 0;
}

void FrameTargets::DestroyShadow() {
    if (shadowFramebuffer_)
        glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (info_.shadowTexture)
        glDeleteTextures(1, &info_.shadowTexture);
    shadowFramebuffer_ = info_.shadowTexture = info_.shadowFramebuffer = 0;
}

}  // namespace engine
