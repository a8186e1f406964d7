#pragma once

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh deformed by bone transforms: each vertex follows up to four bones by its
// weights, through bone.localToWorld * bindpose. Skinning runs on the CPU into the frame's
// streamed geometry.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // Entry i moves the vertices weighted to bone index i, with the mesh's bindpose i.
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    static void DescribeType(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("mesh", &SkinnedMeshRenderer::sharedMesh)
            .Field("bones", &SkinnedMeshRenderer::bones)
            .Field("rootBone", &SkinnedMeshRenderer::rootBone);
    }

    Bounds bounds() const override;
    void CollectDraws(DrawList& list, const ViewInfo& view) override;

    // The current pose in world space into positions and normals (sizes of the mesh).
    void Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;
    // The current pose as a static mesh in the renderer's local space.
    void BakeMesh(Mesh& into) const;

private:
    // Per bone: bone.localToWorld * bindpose; a missing bone stays at the renderer's placement.
    void BoneMatrices(std::vector<Matrix4x4>& out) const;
    mutable std::vector<Matrix4x4> boneMatrices_;
    mutable std::vector<Vector3> skinnedPositions_;
    mutable std::vector<Vector3> skinnedNormals_;
    // The box of the last skinned pose, kept with it so bounds() does not walk every vertex.
    Bounds skinnedBounds_;
};

}  // namespace engine
