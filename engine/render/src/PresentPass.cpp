#include "PresentPass.h"

#include "engine/render/GlUtil.h"

namespace engine {
namespace {

// A triangle twice the window's size from the vertex number alone; no buffers. At each pixel's
// centre the coordinate falls on a texel's centre when the sizes match, so the copy is exact.
constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = texture(uFrame, vUv);
}
)";

}  // namespace

PresentPass::PresentPass() : program_(LinkProgram(kPresentVertex, kPresentFragment, "present")) {
    frame_ = glGetUniformLocation(program_, "uFrame");
    // A core context draws nothing without a vertex array, even one with no attributes.
    glGenVertexArrays(1, &emptyVertices_);
}

PresentPass::~PresentPass() {
    glDeleteVertexArrays(1, &emptyVertices_);
    glDeleteProgram(program_);
}

void PresentPass::Draw(GLuint frameTexture, GLuint framebuffer, PixelSize window) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, window.width, window.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform1i(frame_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glBindVertexArray(emptyVertices_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
