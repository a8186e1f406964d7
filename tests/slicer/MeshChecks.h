#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/slicer/MeshGeometry.h"

// Independent checks of slicer output: they weld by brute force and do not share the slicer's code.
namespace meshcheck {

// Empty when every edge (vertices welded within tolerance) is used by exactly two triangles, once
// in each direction; otherwise the first problem found. Zero-length edges are ignored.
std::string ClosedProblem(const engine::MeshGeometry& mesh, float tolerance = 1e-5f);
double SignedVolume(const engine::MeshGeometry& mesh);
bool AllFinite(const engine::MeshGeometry& mesh);

struct CapFacts {
    int triangles = 0;
    double area = 0.0;              // sum of the triangles' unsigned areas
    double worstFacing = 1.0;       // lowest (geometric normal . expected) / |geometric normal|
    float worstNormalError = 0.0f;  // largest |vertex normal - expected|
    float worstOffPlane = 0.0f;     // largest distance of a cap vertex from the plane
};
// Triangle facing is judged for an outward-wound mesh (positive divergence volume).
CapFacts Cap(const engine::MeshGeometry& mesh, int capSubMesh, engine::Vector3 expectedNormal,
             engine::Vector3 planeNormal, float planeDistance);

}  // namespace meshcheck
