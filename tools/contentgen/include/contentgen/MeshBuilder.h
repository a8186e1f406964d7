#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// Collects rigidly skinned solids: every vertex follows the one bone its solid was added for.
// Triangles wind clockwise seen from outside, as the left-handed renderer expects.
class MeshBuilder {
public:
    // A capsule from a to b whose cross-section is an ellipse with radii sideRadius and depthRadius;
    // the caps are as deep as the smaller radius. Caps centred on the joints make bends read as
    // ball joints instead of gaps.
    void AddCapsule(int bone, engine::Vector3 a, engine::Vector3 b, float sideRadius, float depthRadius);
    void AddBox(int bone, engine::Vector3 center, engine::Vector3 size);

    const std::vector<engine::Vector3>& vertices() const { return vertices_; }
    const std::vector<engine::Vector3>& normals() const { return normals_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<int>& vertexBones() const { return bones_; }

private:
    int AddVertex(int bone, engine::Vector3 position, engine::Vector3 normal);
    // Winds the triangle so that its front faces `outward`.
    void AddTriangle(int a, int b, int c, engine::Vector3 outward);

    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;
    std::vector<int> triangles_;
    std::vector<int> bones_;
};

}  // namespace contentgen
