#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"

namespace engine {

// Up to four bones moving one vertex; weights sum to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};
};

// Where one sub-mesh's triangles sit in the mesh's whole index list.
struct SubMeshRange {
    int firstIndex = 0;
    int indexCount = 0;
};

// Triangle geometry in one or more sub-meshes, each drawn with a material of its own. Triangles
// wind clockwise seen from the front, as the left-handed world expects. Every change bumps version(), so the
// GPU copy follows; a mesh marked dynamic is expected to be rewritten every frame and is streamed rather than
// stored.
class Mesh : public Asset {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    // The triangles of every sub-mesh, sub-mesh 0 first.
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    // Per bone: the inverse of its local-to-mesh placement at bind time.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Growing adds empty sub-meshes; shrinking drops the triangles of the removed ones. Throws
    // std::invalid_argument for a count below 1.
    void SetSubMeshCount(int count);
    // Throws std::out_of_range for a sub-mesh that does not exist.
    SubMeshRange subMesh(int subMesh) const;

    // Setting fewer vertices than the triangles use drops the triangles (of every sub-mesh).
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(int channel, std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    // Throws std::invalid_argument for a count not divisible by 3 or an index outside the
    // vertices, std::out_of_range for a sub-mesh that does not exist.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);
    std::vector<int> GetTriangles(int subMesh = 0) const;
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindposes(std::vector<Matrix4x4> bindposes);

    // Area-weighted vertex normals from the triangles (shared vertices get smooth normals).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(Bounds bounds) {
        CheckWritable();
        bounds_ = bounds;
    }

    void MarkDynamic() {
        CheckWritable();
        dynamic_ = true;
    }
    bool isDynamic() const { return dynamic_; }
    // Empties the geometry and leaves a single empty sub-mesh.
    void Clear();
    std::uint64_t version() const { return version_; }

    // A copy with the same geometry (a filter's own mesh); never read-only.
    std::shared_ptr<Mesh> Clone() const;

    // A mesh loaded from content is shared by every renderer, filter and collider that uses it and
    // by every later load of its path, so the loader marks it read-only: from then on each change
    // throws std::logic_error. Change a copy instead (Clone, MeshFilter::mesh()).
    void MarkReadOnly() { readOnly_ = true; }
    bool isReadOnly() const { return readOnly_; }

private:
    void Changed() { ++version_; }
    void CheckWritable() const;
    void CheckSubMesh(int subMesh) const;
    void DropTriangles();
    void ReplaceSubMeshTriangles(int subMesh, const std::vector<int>& triangles);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<SubMeshRange> subMeshes_{SubMeshRange{}};
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    Bounds bounds_;
    bool dynamic_ = false;
    bool readOnly_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace engine
