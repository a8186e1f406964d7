#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the object's MeshFilter at the object's placement.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void CollectDraws(DrawList& list, const ViewInfo& view) override;
};

// The world box around a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
