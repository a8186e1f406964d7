/*
 * Turns an object's mesh into draw items, one per non-empty sub-mesh, and computes its world-space
 * box. The mesh comes from the MeshFilter on the same object; without one, bounds shrinks to a
 * point and nothing is drawn.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include "engine/core/GameObject.h"

#include "engine/render/MeshFilter.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix) {
    Vector3 center = matrix.MultiplyPoint3x4(local.center);
    Vector3 extents;
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(matrix(row, 0)) * local.extents.x +
                       std::fabs(matrix(row, 1)) * local.extents.y +
                       std::fabs(matrix(row, 2)) * local.extents.z;
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh())
        return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(filter->sharedMesh()->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawList& list, const ViewInfo&) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->triangles().empty())
        return;
    const Mesh* mesh = filter->sharedMesh().get();
    Matrix4x4 model = transform()->localToWorldMatrix();
    for (int slot = 0; slot < mesh->subMeshCount(); ++slot) {
        SubMeshRange range = mesh->subMesh(slot);
        if (range.indexCount == 0)
            continue;
        DrawItem item;
        // The item keeps plain pointers, so mesh and material must outlive the list's use.
        item.mesh = mesh;
        item.firstIndex = static_cast<std::uint32_t>(range.firstIndex);
        item.indexCount = static_cast<std::uint32_t>(range.indexCount);
        item.model = model;
        // The sub-mesh number also selects the material.
        item.material = &drawMaterial(ShaderKind::Lit, slot);
        item.castShadows = castShadows;
        item.receiveShadows = receiveShadows;
        item.transparent = item.material->transparent;
        item.lit = item.material->shader == ShaderKind::Lit;
        list.items.push_back(item);
    }
    // Added once, since the mesh's box covers all its sub-meshes.
    if (castShadows)
        list.AddCasterBounds(TransformBounds(mesh->bounds(), model));
}

}  // namespace engine
