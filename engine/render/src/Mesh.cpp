/*
 * Stores a mesh's vertex data and one index list that its sub-meshes share. The sub-mesh ranges
 * lie in that list in order and without gaps, and the methods that change triangles keep it so.
 * Setters first call CheckWritable, which throws for shared content, then replace their data and
 * call Changed. Vertices must be set before triangles, because SetTriangles checks the indices
 * against them.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

void Mesh::CheckWritable() const {
    if (readOnly_)
        throw std::logic_error("Mesh \"" + GetName() +
                               "\" is shared content and read-only: change a copy (MeshFilter::mesh())");
}

// Existing triangles survive if they still fit. A single index beyond the new vertices drops all
// of them: going from 8 vertices to 4 with an index 7 in use empties every sub-mesh. The bounds
// are not recomputed here.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    CheckWritable();
    vertices_ = std::move(vertices);
    for (int index : triangles_)
        if (index >= vertexCount()) {
            DropTriangles();
            // The loop must end here, since DropTriangles has just cleared the list it walks over.
            break;
        }
    Changed();
}

// Keeps the number of sub-meshes and resets only their ranges, so sub-mesh numbers stay valid.
void Mesh::DropTriangles() {
    triangles_.clear();
    for (SubMeshRange& range : subMeshes_)
        range = SubMeshRange{};
}

void Mesh::CheckSubMesh(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::out_of_range("Mesh \"" + GetName() + "\": sub-mesh " + std::to_string(subMesh) +
                                " does not exist (the mesh has " + std::to_string(subMeshCount()) + ")");
}

void Mesh::SetSubMeshCount(int count) {
    CheckWritable();
    if (count < 1)
        throw std::invalid_argument("Mesh \"" + GetName() + "\": sub-mesh count " + std::to_string(count) +
                                    " is below 1");
    // Because ranges are contiguous, cutting at the first removed one drops exactly the removed
    // triangles. With ranges starting at 0, 6 and 9, a count of 1 keeps 6 indices.
    if (count < subMeshCount())
        triangles_.resize(static_cast<size_t>(subMeshes_[static_cast<size_t>(count)].firstIndex));
    // Added sub-meshes start empty at the end of the list, which keeps the ranges in order.
    subMeshes_.resize(static_cast<size_t>(count), SubMeshRange{static_cast<int>(triangles_.size()), 0});
    Changed();
}

SubMeshRange Mesh::subMesh(int subMesh) const {
    CheckSubMesh(subMesh);
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// The length is not compared with the vertices; the GPU upload fills in missing normals and
// ignores extra ones.
void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckWritable();
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    CheckWritable();
    if (channel != 0)
        throw std::out_of_range("Mesh " + GetName() + ": only UV channel 0 exists");
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckWritable();
    colors_ = std::move(colors);
    Changed();
}

// Every check runs before the first change, so a rejected list leaves the mesh as it was. Indices
// are absolute vertex numbers, not relative to the sub-mesh.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    CheckWritable();
    std::string where = "Mesh \"" + GetName() + "\"";
    CheckSubMesh(subMesh);
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(where + ": triangle index count " + std::to_string(triangles.size()) +
                                    " is not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount())
            throw std::invalid_argument(where + ": triangle index [" + std::to_string(i) +
                                        "] = " + std::to_string(triangles[i]) + " is outside the " +
                                        std::to_string(vertexCount()) + " vertices");
    ReplaceSubMeshTriangles(subMesh, triangles);
    if (calculateBounds)
        RecalculateBounds();
    Changed();
}

// Swaps one range of the shared list and moves the later ones. With ranges of 6 and 3 indices,
// giving sub-mesh 0 only 3 makes shift -3, so sub-mesh 1 starts at 3 instead of 6.
void Mesh::ReplaceSubMeshTriangles(int subMesh, const std::vector<int>& triangles) {
    SubMeshRange& range = subMeshes_[static_cast<size_t>(subMesh)];
    auto first = triangles_.begin() + range.firstIndex;
    triangles_.erase(first, first + range.indexCount);
    // The position is computed again because erase invalidated first.
    triangles_.insert(triangles_.begin() + range.firstIndex, triangles.begin(), triangles.end());
    // Must come before indexCount is overwritten, as it needs the old count.
    int shift = static_cast<int>(triangles.size()) - range.indexCount;
    range.indexCount = static_cast<int>(triangles.size());
    for (size_t later = static_cast<size_t>(subMesh) + 1; later < subMeshes_.size(); ++later)
        subMeshes_[later].firstIndex += shift;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    CheckSubMesh(subMesh);
    const SubMeshRange& range = subMeshes_[static_cast<size_t>(subMesh)];
    auto first = triangles_.begin() + range.firstIndex;
    return std::vector<int>(first, first + range.indexCount);
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    CheckWritable();
    boneWeights_ = std::move(weights);
    Changed();
}

void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    CheckWritable();
    bindposes_ = std::move(bindposes);
    Changed();
}

void Mesh::RecalculateNormals() {
    CheckWritable();
    std::vector<Vector3> normals(vertices_.size());
    // Covers all sub-meshes at once, so vertices they share are smoothed across the border. For
    // (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1).
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Clockwise triangles in a left-handed world: this cross product points out of the
        // front face; its length (twice the area) weights big faces more.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals)
        n = n.normalized();
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    CheckWritable();
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box unless the
    // mesh reaches it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    CheckWritable();
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    // One empty sub-mesh remains, so SetTriangles can fill sub-mesh 0 right away.
    subMeshes_.assign(1, SubMeshRange{});
    boneWeights_.clear();
    bounds_ = Bounds();
    Changed();
}

// The read-only mark is not carried over: a copy of shared content has to accept changes, as
// CheckWritable's message tells the user.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(GetName() + " Instance");
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->uv_ = uv_;
    copy->colors_ = colors_;
    copy->triangles_ = triangles_;
    copy->subMeshes_ = subMeshes_;
    copy->boneWeights_ = boneWeights_;
    copy->bindposes_ = bindposes_;
    copy->bounds_ = bounds_;
    copy->dynamic_ = dynamic_;
    return copy;
}

}  // namespace engine
