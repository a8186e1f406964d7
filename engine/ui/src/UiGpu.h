#pragma once

#include "engine/render/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GraphicsContext.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The GL side of the canvases: one unlit textured program, one streamed vertex buffer, and GPU
// copies of the textures the canvases show. Needs the renderer's context current.
class UiGpu {
public:
    UiGpu();
    ~UiGpu();
    UiGpu(const UiGpu&) = delete;
    UiGpu& operator=(const UiGpu&) = delete;

    // Draws the mesh, whose positions are in pixels of a screen of the given size, over the
    // bound framebuffer.
    void Draw(const UiMesh& mesh, PixelSize screen);

private:
    struct TextureEntry {
        std::shared_ptr<ObjectControl> control;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    GLuint Texture(const Texture2D* texture);
    void CollectDeadTextures();

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    GLint screenSize_ = -1, mainTex_ = -1;
    std::unordered_map<std::int64_t, TextureEntry> textures_;
};

}  // namespace engine
