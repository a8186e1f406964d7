#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle geometry in a mesh's own local space, as the slicer reads and writes it. Normals and
// UVs are either absent (empty) or given for every vertex; each sub-mesh is a triangle list drawn
// with its own material.
struct MeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subMeshes;

    int triangleCount() const;
    // Throws std::invalid_argument naming the first attribute or index that does not fit.
    void Validate() const;
};

}  // namespace engine
