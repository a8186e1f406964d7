#pragma once

#include <array>
#include <vector>

namespace engine {

struct PolygonPoint {
    double x = 0.0;
    double y = 0.0;
};

// Triangulates a planar region given by its closed boundary loops (no repeated end point). The
// loops wound like the largest one are outer boundaries; loops wound the other way are holes and
// belong to the smallest outer boundary around them. Outer boundaries may be concave, and islands
// may sit inside holes.
//
// Vertices are numbered across the loops in order (loop 0 first). Every triangle is wound like
// the outer boundaries, and every boundary vertex is used, so the triangles close exactly the
// edges of the loops; collinear boundary vertices give zero-area triangles rather than being
// dropped.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<std::vector<PolygonPoint>>& loops);

}  // namespace engine
