/*
 * Draws a UI mesh with GL as a series of batches, each with its own texture, in the order the mesh
 * lists them. Draw drops the copies of destroyed textures, streams the vertices and indices into
 * two buffers, then asks Texture for each batch's GL texture, which is created or uploaded again
 * only when needed. The vertex array set up in the constructor ties the buffers to the shader's
 * inputs.
 */
#include "UiGpu.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/GlUtil.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Maps pixels to clip space: on a screen 1920 wide, x 0 becomes -1, 960 becomes 0 and 1920 becomes
// 1.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

}  // namespace

UiGpu::UiGpu() : program_(LinkProgram(kVertexShader, kFragmentShader, "UI")) {
    screenSize_ = glGetUniformLocation(program_, "uScreenSize");
    mainTex_ = glGetUniformLocation(program_, "uMainTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records the index buffer bound while it is bound itself, so Draw need not
    // bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so colour bytes from 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // Batches without a texture sample this single white pixel, which leaves the vertex colour
    // unchanged.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; without this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiGpu::~UiGpu() {
    for (auto& [id, entry] : textures_)
        glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

GLuint UiGpu::Texture(const Texture2D* texture) {
    if (!texture)
        return white_;
    // Keyed by instance id, not by address, which a later texture could reuse.
    TextureEntry& entry = textures_[texture->GetInstanceID()];
    if (!entry.id) {
        glGenTextures(1, &entry.id);
        entry.control = texture->control();
    }
    if (entry.version != texture->version()) {
        UploadTexture(entry.id, *texture);
        entry.version = texture->version();
    }
    return entry.id;
}

void UiGpu::CollectDeadTextures() {
    std::erase_if(textures_, [](auto& item) {
        if (item.second.control && item.second.control->object)
            return false;
        // The GL name must go before its entry is erased, as nothing else holds it.
        glDeleteTextures(1, &item.second.id);
        return true;
    });
}

void UiGpu::Draw(const UiMesh& mesh, PixelSize screen) {
    // Runs before the early return, so dead textures are freed even when there is nothing to draw.
    CollectDeadTextures();
    if (mesh.indices.empty())
        return;
    // Without a depth test, later batches cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 0.5 =
    // 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenSize_, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1i(mainTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                 mesh.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiBatch& batch : mesh.batches) {
        // Texture may bind while uploading, but it returns before this bind takes place.
        glBindTexture(GL_TEXTURE_2D, Texture(batch.texture));
        // GL wants the start as a byte offset: firstIndex 6 becomes 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask too, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
