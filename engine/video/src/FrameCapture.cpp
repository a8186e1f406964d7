/*
 * Reads pixels back into the caller's vector on the calling thread, putting the read framebuffer
 * binding back afterwards.
 */
#include "engine/video/FrameCapture.h"

#include <epoxy/gl.h>

namespace engine::video {

void ReadFramebufferPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& pixels) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows then follow each other unpadded, as the size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace engine::video
