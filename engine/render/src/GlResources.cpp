/*
 * Keeps OpenGL copies of meshes and textures, keyed by the asset's instance id. A lookup creates
 * the GL objects on first use, uploads the data when the asset's version differs from the stored
 * one, and returns the GL handles. Collect frees the entries whose asset is gone, and the
 * destructor frees the rest. All of this, the destructor included, needs the OpenGL context to be
 * current.
 */
#include "GlResources.h"

#include "engine/render/GlUtil.h"

#include <cstddef>

namespace engine {
namespace {

// The slots 0 to 3 must agree with the layout(location) lines of the shaders in GlProgram.cpp.
// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment in the bound vertex
// array, so both must be bound first.
void DescribeVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
}

// Attribute lists may be shorter than the positions: missing entries get an up normal, a zero uv
// and white, which leaves the shader's colour product unchanged. Extra entries are ignored. Both
// outputs are overwritten, so the caller can reuse their capacity.
void MeshVertices(const Mesh& mesh, std::vector<RenderVertex>& out, std::vector<std::uint32_t>& indices) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    out.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        RenderVertex& v = out[i];
        v.position = positions[i];
        v.normal = i < normals.size() ? normals[i] : Vector3::up();
        v.uv = i < uv.size() ? uv[i] : Vector2();
        v.color = i < colors.size() ? colors[i] : Color::white();
    }
    indices.assign(mesh.triangles().begin(), mesh.triangles().end());
}

}  // namespace

// Leaves the texture bound on the active unit, so callers must set up their own bindings after a
// lookup that may upload.
void UploadTexture(GLuint id, const Texture2D& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GpuGeometry::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    DescribeVertexLayout();
    // The index buffer binding belongs to the vertex array, so it must be made while vao is bound;
    // Upload and draws then get it by binding vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
}

void GpuGeometry::Destroy() {
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (ibo)
        glDeleteBuffers(1, &ibo);
    // Zeroed ids make a second Destroy harmless.
    vao = vbo = ibo = 0;
}

// Needs Create to have run. The array buffer is bound explicitly because, unlike the index buffer,
// it does not come with the vertex array.
void GpuGeometry::Upload(const std::vector<RenderVertex>& vertices, const std::vector<std::uint32_t>& indices,
                         GLenum usage) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)),
                 vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    glBindVertexArray(0);
}

GpuCache::~GpuCache() {
    for (auto& [id, entry] : meshes_)
        entry.geometry.Destroy();
    for (auto& [id, entry] : textures_)
        glDeleteTextures(1, &entry.id);
    if (white_)
        glDeleteTextures(1, &white_);
}

// The returned reference survives later insertions, as unordered_map does not move its elements,
// but ends when Collect erases the entry.
const GpuGeometry& GpuCache::Geometry(const Mesh& mesh) {
    MeshEntry& entry = meshes_[mesh.GetInstanceID()];
    // An empty control marks a fresh entry. Holding the control keeps it readable after the mesh
    // is destroyed, which Collect depends on.
    if (!entry.control) {
        entry.control = mesh.control();
        entry.geometry.Create();
    }
    // A fresh entry has version 0, so a mesh must report another version to get its first upload.
    if (entry.version != mesh.version()) {
        MeshVertices(mesh, scratchVertices_, scratchIndices_);
        entry.geometry.Upload(scratchVertices_, scratchIndices_,
                              mesh.isDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        entry.version = mesh.version();
    }
    return entry.geometry;
}

// Stands in for a null texture, so the shader can sample in every case. A new Texture2D must start
// out white for untextured materials to keep their colour.
GLuint GpuCache::WhiteTexture() {
    if (!white_) {
        glGenTextures(1, &white_);
        UploadTexture(white_, Texture2D(1, 1));
    }
    return white_;
}

GLuint GpuCache::Texture(const Texture2D* texture) {
    if (!texture)
        return WhiteTexture();
    TextureEntry& entry = textures_[texture->GetInstanceID()];
    if (!entry.control) {
        entry.control = texture->control();
        glGenTextures(1, &entry.id);
    }
    if (entry.version != texture->version()) {
        UploadTexture(entry.id, *texture);
        entry.version = texture->version();
    }
    return entry.id;
}

// Entries hold bare GL ids, so the GL objects must be deleted before the erase. erase returns the
// next iterator, which is why only kept entries advance by hand.
void GpuCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.control->object) {
            ++it;
            continue;
        }
        it->second.geometry.Destroy();
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.control->object) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

}  // namespace engine
