#pragma once

#include "engine/render/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A vertex array with its vertex and index buffers in the RenderVertex layout.
struct GpuGeometry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    void Create();
    void Destroy();
    // Replaces the buffers' contents (orphaning the old storage).
    void Upload(const std::vector<RenderVertex>& vertices, const std::vector<std::uint32_t>& indices,
                GLenum usage);
};

// GPU copies of meshes and textures, refreshed when their version changes and dropped once the
// asset itself is gone (checked through its object control, as weak references do).
class GpuCache {
public:
    ~GpuCache();
    const GpuGeometry& Geometry(const Mesh& mesh);
    GLuint Texture(const Texture2D* texture);
    // Frees GPU copies of destroyed assets.
    void Collect();
    size_t meshCount() const { return meshes_.size(); }

private:
    struct MeshEntry {
        std::shared_ptr<ObjectControl> control;
        std::uint64_t version = 0;
        GpuGeometry geometry;
    };
    struct TextureEntry {
        std::shared_ptr<ObjectControl> control;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    GLuint WhiteTexture();

    std::unordered_map<std::int64_t, MeshEntry> meshes_;
    std::unordered_map<std::int64_t, TextureEntry> textures_;
    std::vector<RenderVertex> scratchVertices_;
    std::vector<std::uint32_t> scratchIndices_;
    GLuint white_ = 0;
};

}  // namespace engine
