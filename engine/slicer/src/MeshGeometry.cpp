/*
 * Counts a mesh's triangles and checks that its arrays agree with each other before other code
 * indexes into them. Validation stops at the first violation with a std::invalid_argument, so the
 * message names one problem even if there are several.
 */
#include "engine/slicer/MeshGeometry.h"

#include <stdexcept>
#include <string>

namespace engine {

int MeshGeometry::triangleCount() const {
    size_t indices = 0;
    for (const auto& subMesh : subMeshes)
        indices += subMesh.size();
    return static_cast<int>(indices / 3);
}

namespace {

void CheckAttributeCount(const char* name, size_t count, size_t vertexCount) {
    // An empty array means the mesh lacks that attribute; a filled one needs exactly one entry per
    // vertex, because vertex indices are used to read it.
    if (count != 0 && count != vertexCount)
        throw std::invalid_argument("MeshGeometry: " + std::string(name) + " has " + std::to_string(count) +
                                    " entries for " + std::to_string(vertexCount) + " vertices");
}

void CheckSubMesh(const std::vector<int>& indices, size_t subMesh, size_t vertexCount) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("MeshGeometry: sub-mesh " + std::to_string(subMesh) + " has " +
                                    std::to_string(indices.size()) + " indices, not a multiple of 3");
    for (size_t i = 0; i < indices.size(); ++i) {
        // The negative test comes first so that the cast sees non-negative values; with 4 vertices
        // the valid range is 0 to 3.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertexCount)
            throw std::invalid_argument("MeshGeometry: sub-mesh " + std::to_string(subMesh) + " index " +
                                        std::to_string(i) + " is " + std::to_string(indices[i]) +
                                        ", outside the " + std::to_string(vertexCount) + " vertices");
    }
}

}  // namespace

void MeshGeometry::Validate() const {
    CheckAttributeCount("normals", normals.size(), vertices.size());
    CheckAttributeCount("uv", uv.size(), vertices.size());
    for (size_t s = 0; s < subMeshes.size(); ++s)
        CheckSubMesh(subMeshes[s], s, vertices.size());
}

}  // namespace engine
