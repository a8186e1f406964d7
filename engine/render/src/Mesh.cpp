#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    for (int index : triangles_)
        if (index >= vertexCount()) {
            triangles_.clear();
            break;
        }
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    if (channel != 0)
        throw std::out_of_range("Mesh " + GetName() + ": only UV channel 0 exists");
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    std::string where = "Mesh \"" + GetName() + "\"";
    if (subMesh != 0)
        throw std::out_of_range(where + ": only sub-mesh 0 exists, got " + std::to_string(subMesh));
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(where + ": triangle index count " + std::to_string(triangles.size()) +
                                    " is not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount())
            throw std::invalid_argument(where + ": triangle index [" + std::to_string(i) +
                                        "] = " + std::to_string(triangles[i]) + " is outside the " +
                                        std::to_string(vertexCount()) + " vertices");
    triangles_ = std::move(triangles);
    if (calculateBounds)
        RecalculateBounds();
    Changed();
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh != 0)
        throw std::out_of_range("Mesh \"" + GetName() + "\": only sub-mesh 0 exists");
    return triangles_;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    boneWeights_ = std::move(weights);
    Changed();
}

void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    bindposes_ = std::move(bindposes);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size());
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
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    boneWeights_.clear();
    bounds_ = Bounds();
    Changed();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(GetName() + " Instance");
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->uv_ = uv_;
    copy->colors_ = colors_;
    copy->triangles_ = triangles_;
    copy->boneWeights_ = boneWeights_;
    copy->bindposes_ = bindposes_;
    copy->bounds_ = bounds_;
    copy->dynamic_ = dynamic_;
    return copy;
}

}  // namespace engine
