/*
 * Cuts cubes, spheres, L-shapes, frames and tori and checks that the pieces fit together again as
 * closed solids. A case table supplies the expected cap areas and volumes where they are known
 * exactly, and the other tests look at cap holes, cap normals and uvs, interpolated attributes,
 * sub-mesh placement, repeated cuts and random planes. Most go through MeshSlicer::Slice and then
 * the helpers ExpectSliceSound, CapArea and the meshcheck functions. The random tests use fixed
 * seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "MeshChecks.h"
#include "SliceExpectations.h"
#include "TestMeshes.h"
#include "engine/slicer/MeshSlicer.h"

using engine::MeshGeometry;
using engine::MeshSlicer;
using engine::Plane;
using engine::SliceResult;
using engine::Vector2;
using engine::Vector3;

namespace {

struct CutCase {
    std::string name;
    std::function<MeshGeometry()> mesh;
    Plane plane;
    double capArea;         // cross-section of the cut, when known exactly; NAN otherwise
    double positiveVolume;  // likewise
};

std::vector<CutCase> CutCases() {
    const double unknown = NAN;
    // The exact values follow from the shapes. The cube spans -1 to 1, so a level cut at y = 0.3
    // has a 2 x 2 cap of 4 and leaves 4 x 0.7 = 2.8 above; clockwise winding turns that into -2.8.
    // The frame has a cross-section of 12 and is cut at z = 0.4, leaving 12 x 0.6 = 7.2. Round
    // meshes and the tilted cube are marked unknown.
    return {
        {"cube_level", [] { return testmesh::Cube(); }, Plane({0, 1, 0}, {0, 0.3f, 0}), 4.0, 2.8},
        {"cube_tilted", [] { return testmesh::Cube(); }, Plane({1, 2, 0.5f}, {0.1f, 0.2f, 0}), unknown,
         unknown},
        {"cube_clockwise", [] { return testmesh::Flipped(testmesh::Cube()); }, Plane({0, 1, 0}, {0, 0.3f, 0}),
         4.0, -2.8},
        {"sphere_equator", [] { return testmesh::UvSphere(1, 24, 12); }, Plane({0, 1, 0}, {0, 0, 0}), unknown,
         unknown},
        {"sphere_oblique", [] { return testmesh::UvSphere(1, 24, 12); },
         Plane({0.3f, 1, -0.6f}, {0.2f, 0.1f, 0}), unknown, unknown},
        {"l_concave_outline", [] { return testmesh::LPrism(); }, Plane({0, 0, 1}, {0, 0, 0.5f}), 5.0, 2.5},
        {"l_two_loops", [] { return testmesh::LPrism(); }, Plane({1, 1, 0}, {1.25f, 1.25f, 0}),
         2.0 * std::sqrt(2.0), 2.0},
        {"frame_hole", [] { return testmesh::SquareFrame(); }, Plane({0, 0, 1}, {0, 0, 0.4f}), 12.0, 7.2},
        {"frame_across", [] { return testmesh::SquareFrame(); }, Plane({1, 0, 0}, {0, 0, 0}), 2.0, 6.0},
        {"torus_holes", [] { return testmesh::Torus(1, 0.4f, 32, 16); }, Plane({0, 1, 0}, {0, 0, 0}), unknown,
         unknown},
        {"torus_two_loops", [] { return testmesh::Torus(1, 0.4f, 32, 16); }, Plane({1, 0, 0}, {0, 0, 0}),
         unknown, unknown},
    };
}

class SliceCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(SliceCut, LeavesTwoClosedPiecesThatMakeUpTheWhole) {
    const CutCase& c = GetParam();
    MeshGeometry whole = c.mesh();
    SliceResult result = MeshSlicer::Slice(whole, c.plane);
    ASSERT_TRUE(result.positive.has_value());
    ASSERT_TRUE(result.negative.has_value());
    // These meshes start with one sub-mesh, so the cap is appended as index 1 when no place is
    // asked for.
    EXPECT_EQ(result.capSubMesh, 1);
    EXPECT_EQ(result.positive->subMeshes.size(), 2u);
    if (c.name == "cube_clockwise") {
        // Winding only changes the sign; the checks below assume outward winding.
        MeshGeometry positive = testmesh::Flipped(*result.positive);
        EXPECT_NEAR(meshcheck::SignedVolume(positive), 2.8, 1e-5);
        EXPECT_EQ(meshcheck::ClosedProblem(positive), "");
        return;
    }
    ExpectSliceSound(result, whole, c.plane);
    if (!std::isnan(c.positiveVolume)) {
        EXPECT_NEAR(meshcheck::SignedVolume(*result.positive), c.positiveVolume, 1e-5);
    }
    // The positive piece lies on the side the normal points to, so its cap faces outwards against
    // the normal, and the negative piece's cap faces along it.
    double positiveCap = CapArea(*result.positive, result.capSubMesh, -c.plane.normal, c.plane);
    double negativeCap = CapArea(*result.negative, result.capSubMesh, c.plane.normal, c.plane);
    // Both caps cover the same cross-section, so their areas must agree even where the exact value
    // is unknown.
    EXPECT_NEAR(positiveCap, negativeCap, 1e-5);
    if (!std::isnan(c.capArea)) {
        EXPECT_NEAR(positiveCap, c.capArea, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, SliceCut, ::testing::ValuesIn(CutCases()),
                         [](const auto& info) { return info.param.name; });

// A polygonal torus cut through its middle ring: the cap is an annulus between the 16-gons of
// radius R + r and R - r, so filling the hole would show as too much area.
TEST(SliceCaps, TorusCapKeepsItsHole) {
    MeshGeometry torus = testmesh::Torus(1, 0.4f, 32, 16);
    Plane plane({0, 1, 0}, {0, 0, 0});
    SliceResult result = MeshSlicer::Slice(torus, plane);
    ASSERT_TRUE(result.positive);
    // The polygon consists of 32 triangles with two unit sides and an angle of 2 pi / 32 between
    // them, which gives about 3.1214.
    double polygonArea = 0.5 * 32 * std::sin(2 * M_PI / 32);  // of a unit 32-gon
    // Area grows with the square of the radius: the rings at 1 + 0.4 and 1 - 0.4 give 1.96 - 0.36
    // = 1.6, so about 4.994. With the hole filled it would be about 6.118.
    double annulus = polygonArea * (1.4 * 1.4 - 0.6 * 0.6);
    EXPECT_NEAR(CapArea(*result.positive, result.capSubMesh, -plane.normal, plane), annulus, 1e-4);
}

TEST(SliceCaps, CapVerticesFaceOutOfTheirPieceWithPlanarUvs) {
    Plane plane({0, 1, 0}, {0, 0.3f, 0});
    SliceResult result = MeshSlicer::Slice(testmesh::Cube(), plane);
    ASSERT_TRUE(result.positive && result.negative);
    for (const auto* piece : {&*result.positive, &*result.negative}) {
        // The address tells which piece this is; the upper one's cap looks down and the lower
        // one's looks up.
        Vector3 expected = piece == &*result.positive ? Vector3(0, -1, 0) : Vector3(0, 1, 0);
        const auto& cap = piece->subMeshes[static_cast<size_t>(result.capSubMesh)];
        ASSERT_FALSE(cap.empty());
        for (int i : cap) {
            EXPECT_EQ(piece->normals[i], expected);
            // Comparing every pair of cap corners shows that uvs keep mesh distances. The mapping
            // may shift or turn the cap, but may not stretch it.
            for (int j : cap) {
                float uvDistance = (piece->uv[i] - piece->uv[j]).magnitude();
                float distance = (piece->vertices[i] - piece->vertices[j]).magnitude();
                EXPECT_NEAR(uvDistance, distance, 1e-5f);
            }
        }
    }
}

TEST(SliceAttributes, SplitVerticesInterpolateNormalsAndUvs) {
    MeshGeometry grid = testmesh::FlatGrid(4);
    // Tilt the normals along x so that interpolation is visible, and keep uv = (x, z).
    for (size_t i = 0; i < grid.vertices.size(); ++i)
        grid.normals[i] = Vector3(grid.vertices[i].x, 1, 0).normalized();
    // The plane leans in both x and z, so it crosses grid edges at varying fractions instead of
    // following a grid line.
    SliceResult result = MeshSlicer::Slice(grid, Plane({1, 0, 0.3f}, {0.37f, 0, 0.5f}));
    ASSERT_TRUE(result.positive && result.negative);
    for (const auto* piece : {&*result.positive, &*result.negative}) {
        EXPECT_TRUE(piece->subMeshes[static_cast<size_t>(result.capSubMesh)].empty())
            << "an open rim has no cap";
        for (size_t i = 0; i < piece->vertices.size(); ++i) {
            Vector3 p = piece->vertices[i];
            // Since uv equals (x, z) everywhere on the grid, linear interpolation at the right
            // fraction must keep that true for new vertices as well.
            EXPECT_NEAR(piece->uv[i].x, p.x, 1e-6f);
            EXPECT_NEAR(piece->uv[i].y, p.z, 1e-6f);
            Vector3 n = piece->normals[i];
            // Blending two unit normals shortens them, so the result has to be normalised again.
            // Midway between (0, 1, 0) and (0.707, 0.707, 0) the plain average is only about 0.924
            // long.
            EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f);
            EXPECT_NEAR(n.z, 0.0f, 1e-6f);
            EXPECT_GT(n.x, 0.0f - 1e-6f);
        }
    }
}

// Splits the first sub-mesh into two at a triangle boundary, leaving the vertices shared.
MeshGeometry WithTwoSubMeshes(MeshGeometry mesh) {
    std::vector<int> all = mesh.subMeshes[0];
    // Integer division comes first, so the split is a multiple of 3: 36 indices give 18, and 9
    // would give 3.
    auto half = static_cast<std::ptrdiff_t>(all.size() / 6 * 3);
    mesh.subMeshes = {std::vector<int>(all.begin(), all.begin() + half),
                      std::vector<int>(all.begin() + half, all.end())};
    return mesh;
}

TEST(SliceSubMeshes, CapGoesToANewSubMeshOrTheOneAsked) {
    MeshGeometry cube = WithTwoSubMeshes(testmesh::Cube());
    Plane plane({0, 1, 0}, {0, 0.3f, 0});

    SliceResult fresh = MeshSlicer::Slice(cube, plane);
    ASSERT_TRUE(fresh.positive);
    // Sub-meshes 0 and 1 are taken by the surface, so the default cap goes to a new one at index
    // 2.
    EXPECT_EQ(fresh.capSubMesh, 2);
    EXPECT_EQ(fresh.positive->subMeshes.size(), 3u);
    EXPECT_FALSE(fresh.positive->subMeshes[2].empty());
    EXPECT_EQ(meshcheck::ClosedProblem(*fresh.positive), "");

    SliceResult into = MeshSlicer::Slice(cube, plane, {.capSubMesh = 1});
    ASSERT_TRUE(into.positive);
    EXPECT_EQ(into.capSubMesh, 1);
    EXPECT_EQ(into.positive->subMeshes.size(), 2u);
    EXPECT_EQ(meshcheck::ClosedProblem(*into.positive), "");
    // Asking for index 1 puts the cap triangles beside the surface triangles there, so that list
    // is longer than in the first result, where it holds surface only.
    EXPECT_GT(into.positive->subMeshes[1].size(), fresh.positive->subMeshes[1].size());
}

// The breaker's way of using the slicer: cut every piece again through its own bounds' centre,
// three generations deep, all caps in one sub-mesh.
TEST(SliceRepeatedly, EightClosedPiecesKeepTheVolume) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    MeshGeometry sphere = testmesh::UvSphere(1, 24, 12);
    std::vector<MeshGeometry> pieces{sphere};
    // -1 asks for a new cap sub-mesh. The first cut returns its index, and passing that to the
    // later cuts keeps each piece at two sub-meshes instead of adding one per generation.
    int capSubMesh = -1;
    for (int generation = 0; generation < 3; ++generation) {
        std::vector<MeshGeometry> next;
        for (const MeshGeometry& piece : pieces) {
            Vector3 lo = piece.vertices[0], hi = lo;
            for (Vector3 v : piece.vertices) {
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            // A plane through the centre of the bounds is meant to split the piece whatever its
            // direction, which the count of eight at the end relies on.
            Plane plane(Vector3(unit(random), unit(random), unit(random)), (lo + hi) * 0.5f);
            SliceResult result = MeshSlicer::Slice(piece, plane, {.capSubMesh = capSubMesh});
            // The last argument is true only for the first cut; afterwards the cap sub-mesh
            // already carries caps from earlier cuts, facing other ways.
            ExpectSliceSound(result, piece, plane, capSubMesh < 0);
            capSubMesh = result.capSubMesh;
            // Each side is moved out, not copied, so result must not be read after this loop;
            // capSubMesh is taken from it beforehand.
            for (auto* side : {&result.positive, &result.negative})
                if (*side)
                    next.push_back(std::move(**side));
        }
        pieces = std::move(next);
    }
    // Three rounds of halving make 2 x 2 x 2 pieces; fewer would mean that some cut missed its
    // piece.
    EXPECT_EQ(pieces.size(), 8u);
    double total = 0.0;
    for (const MeshGeometry& piece : pieces) {
        EXPECT_EQ(piece.subMeshes.size(), 2u);
        EXPECT_EQ(meshcheck::ClosedProblem(piece), "");
        total += meshcheck::SignedVolume(piece);
    }
    // Caps shared by neighbouring pieces face opposite ways and cancel in the sum, so the total
    // must match the uncut sphere within rounding.
    EXPECT_NEAR(total, meshcheck::SignedVolume(sphere), 1e-4);
}

TEST(SliceRandomPlanes, SphereAndTorusStaySound) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<MeshGeometry> meshes{testmesh::UvSphere(1, 20, 10), testmesh::Torus(1, 0.4f, 24, 12),
                                     testmesh::LPrism(), testmesh::SquareFrame()};
    for (size_t m = 0; m < meshes.size(); ++m) {
        // The offset of up to 0.8 per axis lets planes pass off centre, and a one-sided result is
        // not refused here, unlike in the table test.
        for (int i = 0; i < 25; ++i) {
            Plane plane(Vector3(unit(random), unit(random), unit(random)),
                        Vector3(unit(random), unit(random), unit(random)) * 0.8f);
            // Names the mesh and plane number in any failure below, as the random planes have no
            // names of their own.
            SCOPED_TRACE("mesh " + std::to_string(m) + " plane " + std::to_string(i));
            ExpectSliceSound(MeshSlicer::Slice(meshes[m], plane), meshes[m], plane);
        }
    }
}

}  // namespace
