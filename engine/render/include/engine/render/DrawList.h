#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// The one vertex layout every draw uses.
struct RenderVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::white();
};

// One draw of the frame: either a range of a stored mesh's indices (one sub-mesh) placed by
// `model`, or a range of the frame's streamed geometry already in world space (skinned meshes,
// trails, lines, particles).
struct DrawItem {
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Matrix4x4 model = Matrix4x4::identity();
    const Material* material = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    // Lit by the main light and ambient; otherwise colour times texture times vertex colour.
    bool lit = true;
    // Blended after the opaque scene, without depth writes and without culling.
    bool transparent = false;
    // Particles: a soft disc cut out of the quad.
    bool roundSprite = false;
};

// What the camera sees, for renderers that build camera-facing geometry.
struct ViewInfo {
    Vector3 cameraPosition;
    Vector3 cameraForward{0, 0, 1};
};

// Everything one frame draws, built on the CPU before any GL call.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;
    // World bounds of everything that casts a shadow, for fitting the shadow map.
    Bounds casterBounds;
    bool hasCasters = false;

    void Clear();
    void AddCasterBounds(const Bounds& bounds);
    // Starts a streamed piece; its indices are relative to the returned base vertex.
    std::uint32_t BeginStreamed() const { return static_cast<std::uint32_t>(vertices.size()); }
    // Appends a streamed draw covering the indices added since firstIndex.
    DrawItem& AddStreamed(std::uint32_t firstIndex, const Material* material);
};

}  // namespace engine
