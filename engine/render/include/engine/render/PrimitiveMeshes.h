#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Built-in shapes, centred on the origin, with normals and UVs.
std::shared_ptr<Mesh> CreateCubeMesh(float size = 1.0f);
// A horizontal square facing +Y.
std::shared_ptr<Mesh> CreatePlaneMesh(float size = 10.0f);
// A vertical square facing -Z (towards a camera looking down +Z).
std::shared_ptr<Mesh> CreateQuadMesh(float size = 1.0f);
std::shared_ptr<Mesh> CreateSphereMesh(float radius = 0.5f, int segments = 24);
// By name ("Cube", "Plane", "Quad", "Sphere"); none for an unknown name.
std::shared_ptr<Mesh> CreatePrimitiveMesh(const std::string& name);

}  // namespace engine
