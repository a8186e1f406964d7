/*
 * Builds the test meshes from corner lists and formulas, all into a single sub-mesh. The builders
 * append vertices and index triples through the small Add helpers, which expect subMeshes[0] to
 * exist already. Closed shapes then pass through OutwardWound, which measures the signed volume
 * and reverses every triangle if it is negative. A builder therefore only has to wind its
 * triangles consistently with each other; the open grid is returned as built.
 */
#include "TestMeshes.h"

#include <cmath>

namespace testmesh {

using engine::MeshGeometry;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Each triple product is six times the signed volume of the tetrahedron between a triangle and the
// origin. The division by six is left out because only the sign is used.
double SignedVolume(const MeshGeometry& m) {
    double v = 0.0;
    for (const auto& s : m.subMeshes)
        for (size_t i = 0; i < s.size(); i += 3)
            v += Vector3::Dot(m.vertices[s[i]], Vector3::Cross(m.vertices[s[i + 1]], m.vertices[s[i + 2]]));
    return v;
}

MeshGeometry OutwardWound(MeshGeometry m) {
    return SignedVolume(m) < 0.0 ? Flipped(std::move(m)) : m;
}

int AddVertex(MeshGeometry& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<int>(m.vertices.size()) - 1;
}

// Splits along the diagonal a-c, so the corners must be passed in order around the quad.
void AddQuad(MeshGeometry& m, int a, int b, int c, int d) {
    m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c, a, c, d});
}

// A flat quad with its own four vertices, so edges between faces are hard.
void AddFlatQuad(MeshGeometry& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // The normal comes from the first three corners only; d has to lie in their plane.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // C++ leaves the evaluation order of these arguments open, so the four vertices may be stored
    // in any order, but each returned index still reaches its own corner.
    AddQuad(m, AddVertex(m, a, n, {0, 0}), AddVertex(m, b, n, {1, 0}), AddVertex(m, c, n, {1, 1}),
            AddVertex(m, d, n, {0, 1}));
}

void AddFlatTriangle(MeshGeometry& m, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    m.subMeshes[0].insert(
        m.subMeshes[0].end(),
        {AddVertex(m, a, n, {a.x, a.y}), AddVertex(m, b, n, {b.x, b.y}), AddVertex(m, c, n, {c.x, c.y})});
}

// The side walls of a polygon in the xy plane extruded from z = 0 to z = 1; the polygon's
// orientation does not matter, the mesh is re-wound at the end.
void AddWalls(MeshGeometry& m, const std::vector<Vector2>& loop, bool reverse) {
    size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = loop[i], b = loop[(i + 1) % n];
        // Swapping the ends turns the wall to face the other way, as the walls around a hole must
        // when its loop runs in the same direction as the outer one.
        if (reverse)
            std::swap(a, b);
        AddFlatQuad(m, {a.x, a.y, 0}, {b.x, b.y, 0}, {b.x, b.y, 1}, {a.x, a.y, 1});
    }
}

// Mirrors the bottom triangles to the top with the opposite winding.
void AddEnds(MeshGeometry& m, const std::vector<std::array<Vector2, 3>>& bottom) {
    for (const auto& t : bottom) {
        AddFlatTriangle(m, {t[0].x, t[0].y, 0}, {t[2].x, t[2].y, 0}, {t[1].x, t[1].y, 0});
        AddFlatTriangle(m, {t[0].x, t[0].y, 1}, {t[1].x, t[1].y, 1}, {t[2].x, t[2].y, 1});
    }
}

}  // namespace

// Only the index order changes; the stored normals stay as they were.
MeshGeometry Flipped(MeshGeometry mesh) {
    for (auto& s : mesh.subMeshes)
        for (size_t i = 0; i < s.size(); i += 3)
            std::swap(s[i + 1], s[i + 2]);
    return mesh;
}

MeshGeometry Cube(float h) {
    MeshGeometry m;
    m.subMeshes.resize(1);
    Vector3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Corners 0 to 3 lie at z = -h and 4 to 7 at z = h; each row goes counter-clockwise as seen
    // from outside.
    int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (auto& f : faces)
        AddFlatQuad(m, c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
    return OutwardWound(m);
}

MeshGeometry UvSphere(float radius, int columns, int rings) {
    MeshGeometry m;
    m.subMeshes.resize(1);
    auto point = [&](int i, int j) {
        // theta runs down from the +y pole and phi around the y axis. The resulting n has unit
        // length, so it serves as the normal and, scaled, as the position.
        float theta = kPi * j / rings, phi = 2 * kPi * i / columns;
        Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return AddVertex(m, n * radius, n, {float(i) / columns, 1.0f - float(j) / rings});
    };
    int top = AddVertex(m, {0, radius, 0}, {0, 1, 0}, {0.5f, 1});
    int bottom = AddVertex(m, {0, -radius, 0}, {0, -1, 0}, {0.5f, 0});
    std::vector<std::vector<int>> grid(columns + 1);  // column `columns` repeats column 0: the seam
    // The poles are left out here, so each column holds rings - 1 vertices and its last index is
    // rings - 2. At least two rings are needed; with exactly two, the sphere is just the two fans.
    for (int i = 0; i <= columns; ++i)
        for (int j = 1; j < rings; ++j)
            grid[i].push_back(point(i, j));
    for (int i = 0; i < columns; ++i) {
        m.subMeshes[0].insert(m.subMeshes[0].end(), {top, grid[i][0], grid[i + 1][0]});
        // The columns are taken in the opposite order to the top fan, which keeps both fans and
        // the quads wound alike.
        m.subMeshes[0].insert(m.subMeshes[0].end(), {bottom, grid[i + 1][rings - 2], grid[i][rings - 2]});
        for (int j = 0; j + 1 < rings - 1; ++j)
            AddQuad(m, grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]);
    }
    return OutwardWound(m);
}

MeshGeometry Torus(float major, float minor, int around, int tube) {
    MeshGeometry m;
    m.subMeshes.resize(1);
    std::vector<std::vector<int>> grid(around + 1);  // last row and column repeat the first: seams
    for (int i = 0; i <= around; ++i) {
        for (int j = 0; j <= tube; ++j) {
            // u goes around the y axis and v around the tube, so u = v = 0 lies at x = major +
            // minor. At the seams 2 * kPi is rounded, so repeated vertices may differ from the
            // first ones in the last digits.
            float u = 2 * kPi * i / around, v = 2 * kPi * j / tube;
            Vector3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            Vector3 centre{major * std::cos(u), 0, major * std::sin(u)};
            grid[i].push_back(AddVertex(m, centre + n * minor, n, {float(i) / around, float(j) / tube}));
        }
    }
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j)
            AddQuad(m, grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]);
    return OutwardWound(m);
}

MeshGeometry LPrism() {
    MeshGeometry m;
    m.subMeshes.resize(1);
    std::vector<Vector2> l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    AddWalls(m, l, false);
    // A fan from l[0] works although the L is concave, since that corner sees all the others: the
    // areas 1.5 + 1 + 1 + 1.5 make the L's 5.
    AddEnds(m, {{l[0], l[1], l[2]}, {l[0], l[2], l[3]}, {l[0], l[3], l[4]}, {l[0], l[4], l[5]}});
    return OutwardWound(m);
}

MeshGeometry SquareFrame() {
    MeshGeometry m;
    m.subMeshes.resize(1);
    std::vector<Vector2> outer{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    std::vector<Vector2> inner{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    AddWalls(m, outer, false);
    AddWalls(m, inner, true);
    std::vector<std::array<Vector2, 3>> ends;
    // Each side of the ring is a trapezoid between an outer and an inner edge, cut into two
    // triangles.
    for (size_t i = 0; i < 4; ++i) {
        size_t k = (i + 1) % 4;
        ends.push_back({outer[i], outer[k], inner[k]});
        ends.push_back({outer[i], inner[k], inner[i]});
    }
    AddEnds(m, ends);
    return OutwardWound(m);
}

MeshGeometry FlatGrid(int cells) {
    MeshGeometry m;
    m.subMeshes.resize(1);
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            float x = float(i) / cells, z = float(j) / cells;
            AddVertex(m, {x, 0, z}, {0, 1, 0}, {x, z});
        }
    // Matches the push order above, with j running fastest: for two cells, at(1, 2) is 1 * 3 + 2 =
    // 5.
    auto at = [&](int i, int j) { return i * (cells + 1) + j; };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            AddQuad(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return m;
}

}  // namespace testmesh
