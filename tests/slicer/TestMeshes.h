#pragma once

#include <functional>
#include <vector>

#include "engine/slicer/MeshGeometry.h"

// Closed meshes for the slicer tests, wound so that their divergence volume is positive, with
// split vertices along seams and hard edges as real meshes have them.
namespace testmesh {

engine::MeshGeometry Cube(float halfSize = 1.0f);
engine::MeshGeometry UvSphere(float radius, int columns, int rings);
engine::MeshGeometry Torus(float majorRadius, float minorRadius, int around, int tube);
// The L of (0,0) (3,0) (3,1) (1,1) (1,3) (0,3), from z = 0 to z = 1.
engine::MeshGeometry LPrism();
// The square ring between |x|,|y| <= 2 and |x|,|y| <= 1, from z = 0 to z = 1.
engine::MeshGeometry SquareFrame();
// An open flat grid on y = 0 over [0,1]x[0,1] with uv = (x, z) and normals up.
engine::MeshGeometry FlatGrid(int cells);

engine::MeshGeometry Flipped(engine::MeshGeometry mesh);

}  // namespace testmesh
