/*
 * Deforms a mesh on the CPU by its bones and streams the result as world-space vertices.
 * BoneMatrices makes one matrix per bind pose, Blend mixes up to four of them per vertex, and Skin
 * applies the mix to positions and normals. CollectDraws keeps the skinned result and its box in
 * members, which bounds() then reads. BakeMesh runs the same skinning into temporaries and brings
 * it back to local space.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Weighted sum of the bone matrices' affine parts (the projective row stays 0 0 0 1).
Matrix4x4 Blend(const std::vector<Matrix4x4>& matrices, const BoneWeight& weight) {
    Matrix4x4 sum = Matrix4x4::zero();
    for (int k = 0; k < 4; ++k) {
        float w = weight.weight[k];
        if (w == 0.0f)
            continue;
        size_t bone = static_cast<size_t>(weight.boneIndex[k]);
        // A negative index turns huge in the cast above, so this one test skips it as well.
        if (bone >= matrices.size())
            continue;
        for (int i = 0; i < 12; ++i)
            sum.m[i] += matrices[bone].m[i] * w;
        // Elements 12 to 14 hold the translation. Weights 0.75 and 0.25 on bones at x = 0 and x =
        // 4 blend to x = 1.
        sum.m[12] += matrices[bone].m[12] * w;
        sum.m[13] += matrices[bone].m[13] * w;
        sum.m[14] += matrices[bone].m[14] * w;
    }
    // Set rather than summed, so the matrix stays affine whatever the weights add up to.
    sum.m[15] = 1.0f;
    return sum;
}

}  // namespace

// Needs a mesh, which callers check first. The output follows the bind poses in count and order,
// since the vertices' bone indices refer to them.
void SkinnedMeshRenderer::BoneMatrices(std::vector<Matrix4x4>& out) const {
    const auto& bindposes = sharedMesh->bindposes();
    out.resize(bindposes.size());
    Matrix4x4 own = transform()->localToWorldMatrix();
    for (size_t i = 0; i < bindposes.size(); ++i) {
        Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
        // Read right to left: the bind pose takes a vertex into bone space, then the bone carries
        // it to the world. A missing bone falls back to the renderer's own matrix.
        out[i] = bone ? bone->localToWorldMatrix() * bindposes[i] : own;
    }
}

// Writes world-space results and requires sharedMesh to be set. Both outputs get one entry per
// vertex, with world up where the mesh has no normal.
void SkinnedMeshRenderer::Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
    const auto& vertices = sharedMesh->vertices();
    const auto& meshNormals = sharedMesh->normals();
    const auto& weights = sharedMesh->boneWeights();
    positions.resize(vertices.size());
    normals.resize(vertices.size());
    BoneMatrices(boneMatrices_);
    Matrix4x4 own = transform()->localToWorldMatrix();
    for (size_t v = 0; v < vertices.size(); ++v) {
        // Vertices without weights (or a mesh without bind poses) stay rigid with the renderer.
        Matrix4x4 skin =
            v < weights.size() && !boneMatrices_.empty() ? Blend(boneMatrices_, weights[v]) : own;
        positions[v] = skin.MultiplyPoint3x4(vertices[v]);
        normals[v] =
            v < meshNormals.size() ? skin.MultiplyVector(meshNormals[v]).normalized() : Vector3::up();
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& into) const {
    // Local buffers keep baking from touching the cached positions that bounds() relies on.
    std::vector<Vector3> positions, normals;
    if (sharedMesh)
        Skin(positions, normals);
    // Skin returns world space, so this undoes the renderer's transform. Without a mesh the target
    // ends up empty.
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (auto& p : positions)
        p = toLocal.MultiplyPoint3x4(p);
    for (auto& n : normals)
        n = toLocal.MultiplyVector(n).normalized();
    into.Clear();
    into.SetVertices(std::move(positions));
    into.SetNormals(std::move(normals));
    if (sharedMesh) {
        into.SetUVs(0, sharedMesh->uv());
        // The triangles carry over unchanged because skinning keeps the vertex count and order.
        into.SetTriangles(sharedMesh->triangles());
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh)
        return Bounds(transform()->position(), Vector3::zero());
    // The cached box counts only while its vertex count matches the current mesh.
    if (!skinnedPositions_.empty() && skinnedPositions_.size() == sharedMesh->vertices().size())
        return skinnedBounds_;
    // Before the first skinning the mesh's bind-space box is placed the way the root bone carries
    // it: the bone's world matrix after its bind pose (bind space to bone space).
    Transform* root = rootBone ? rootBone.get() : transform();
    Matrix4x4 bindToWorld = root->localToWorldMatrix();
    const auto& bindposes = sharedMesh->bindposes();
    // If the root is not among the bones, no bind pose applies and its world matrix is used alone.
    for (size_t i = 0; i < bones.size() && i < bindposes.size(); ++i)
        if (bones[i].get() == root) {
            bindToWorld = bindToWorld * bindposes[i];
            break;
        }
    return TransformBounds(sharedMesh->bounds(), bindToWorld);
}

void SkinnedMeshRenderer::CollectDraws(DrawList& list, const ViewInfo&) {
    if (!sharedMesh || sharedMesh->triangles().empty())
        return;
    Skin(skinnedPositions_, skinnedNormals_);
    const auto& uv = sharedMesh->uv();
    const auto& colors = sharedMesh->colors();
    std::uint32_t base = list.BeginStreamed();
    std::uint32_t firstIndex = static_cast<std::uint32_t>(list.indices.size());
    // Starts at the first vertex, so that the world origin is not drawn into the box.
    Bounds box(skinnedPositions_.empty() ? Vector3::zero() : skinnedPositions_[0], Vector3::zero());
    for (size_t v = 0; v < skinnedPositions_.size(); ++v) {
        RenderVertex vertex;
        vertex.position = skinnedPositions_[v];
        vertex.normal = skinnedNormals_[v];
        if (v < uv.size())
            vertex.uv = uv[v];
        if (v < colors.size())
            vertex.color = colors[v];
        list.vertices.push_back(vertex);
        box.Encapsulate(vertex.position);
    }
    skinnedBounds_ = box;
    for (int index : sharedMesh->triangles())
        list.indices.push_back(base + static_cast<std::uint32_t>(index));
    DrawItem& item = list.AddStreamed(firstIndex, &drawMaterial(ShaderKind::Lit));
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    // Read from the material actually chosen, which may be a default.
    item.transparent = item.material->transparent;
    item.lit = item.material->shader == ShaderKind::Lit;
    if (castShadows)
        list.AddCasterBounds(box);
}

}  // namespace engine
