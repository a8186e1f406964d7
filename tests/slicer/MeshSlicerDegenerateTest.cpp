/*
 * Exercises slicing where the plane misses the mesh, lies along a face, or passes exactly through
 * vertices and edges, and where the input itself is malformed. A table of cases drives one
 * parameterised test that checks which sides come out, hands the result to ExpectSliceSound and
 * compares the volume where it is known. Separate tests cover a mesh returned whole, rejected
 * input, absent normals and uvs, and the conversion of a world plane into a mesh's local space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "MeshChecks.h"
#include "SliceExpectations.h"
#include "TestMeshes.h"
#include "engine/slicer/MeshSlicer.h"

using engine::Matrix4x4;
using engine::MeshGeometry;
using engine::MeshSlicer;
using engine::Plane;
using engine::Quaternion;
using engine::SliceResult;
using engine::Vector3;

namespace {

// One row of the table: the mesh is built by a function when its test runs, not when the table is
// made.
struct DegenerateCase {
    std::string name;
    std::function<MeshGeometry()> mesh;
    Plane plane;
    bool positive;  // which sides must come out
    bool negative;
    double positiveVolume;  // NAN when not known exactly
};

std::vector<DegenerateCase> DegenerateCases() {
    // The positive side is the one the normal points to. A plane at y = 5 facing up leaves the
    // whole cube negative, while one at y = -5 leaves it positive with its full volume of 2 x 2 x
    // 2 = 8. A plane lying on a face must give one piece and no flat second one, and reversing its
    // normal swaps the side. The last row puts the plane a hair below the top face and still
    // expects only the negative piece.
    return {
        {"misses_above", [] { return testmesh::Cube(); }, Plane({0, 1, 0}, {0, 5, 0}), false, true, NAN},
        {"misses_below", [] { return testmesh::Cube(); }, Plane({0, 1, 0}, {0, -5, 0}), true, false, 8.0},
        {"along_top_face", [] { return testmesh::Cube(); }, Plane({0, 1, 0}, {0, 1, 0}), false, true, NAN},
        {"along_bottom_face", [] { return testmesh::Cube(); }, Plane({0, 1, 0}, {0, -1, 0}), true, false,
         8.0},
        {"along_face_facing_in", [] { return testmesh::Cube(); }, Plane({0, -1, 0}, {0, 1, 0}), true, false,
         8.0},
        {"touches_one_corner", [] { return testmesh::Cube(); }, Plane({1, 1, 1}, {1, 1, 1}), false, true,
         NAN},
        {"through_opposite_edges", [] { return testmesh::Cube(); }, Plane({1, 1, 0}, {0, 0, 0}), true, true,
         4.0},
        {"through_face_diagonals", [] { return testmesh::Cube(); }, Plane({1, -1, 0}, {0, 0, 0}), true, true,
         4.0},
        {"through_corners_and_edge_middles", [] { return testmesh::Cube(); }, Plane({1, 1, 1}, {0, 0, 0}),
         true, true, 4.0},
        {"sphere_through_a_ring_of_vertices", [] { return testmesh::UvSphere(1, 16, 8); },
         Plane({0, 1, 0}, {0, std::cos(3.14159265f / 4), 0}), true, true, NAN},
        {"sphere_through_the_poles", [] { return testmesh::UvSphere(1, 16, 8); }, Plane({1, 0, 0}, {0, 0, 0}),
         true, true, NAN},
        {"l_along_the_step", [] { return testmesh::LPrism(); }, Plane({0, 1, 0}, {0, 1, 0}), true, true, 2.0},
        {"l_along_the_inner_wall", [] { return testmesh::LPrism(); }, Plane({1, 0, 0}, {1, 0, 0}), true, true,
         2.0},
        {"frame_along_the_hole_wall", [] { return testmesh::SquareFrame(); }, Plane({1, 0, 0}, {1, 0, 0}),
         true, true, 4.0},
        {"plane_within_tolerance_of_a_face", [] { return testmesh::Cube(); },
         Plane({0, 1, 0}, {0, 1 - 1e-7f, 0}), false, true, NAN},
    };
}

class SliceDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(SliceDegenerate, GivesClosedPiecesWithoutNan) {
    const DegenerateCase& c = GetParam();
    MeshGeometry whole = c.mesh();
    SliceResult result = MeshSlicer::Slice(whole, c.plane);
    EXPECT_EQ(result.positive.has_value(), c.positive);
    EXPECT_EQ(result.negative.has_value(), c.negative);
    ExpectSliceSound(result, whole, c.plane);
    // NAN compares false with everything, so EXPECT_NEAR would fail on it; rows without a known
    // volume rely on the other checks.
    if (result.positive && !std::isnan(c.positiveVolume)) {
        EXPECT_NEAR(meshcheck::SignedVolume(*result.positive), c.positiveVolume, 1e-5);
    }
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Planes, SliceDegenerate, ::testing::ValuesIn(DegenerateCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SliceMiss, TheWholeMeshComesBackOnItsSide) {
    MeshGeometry cube = testmesh::Cube();
    SliceResult result = MeshSlicer::Slice(cube, Plane({0, 1, 0}, {0, -5, 0}));
    ASSERT_TRUE(result.positive);
    EXPECT_EQ(result.positive->vertices.size(), cube.vertices.size());
    const auto& kept = result.positive->subMeshes[0];
    ASSERT_EQ(kept.size(), cube.subMeshes[0].size());
    // Corners are compared through the indices, so the vertices may be renumbered, but the
    // triangles must keep their order and winding.
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(result.positive->vertices[kept[i]], cube.vertices[cube.subMeshes[0][i]]);
        EXPECT_EQ(result.positive->normals[kept[i]], cube.normals[cube.subMeshes[0][i]]);
    }
    // Sub-mesh 1 is the cap's place; it exists even though nothing was cut, and stays empty.
    EXPECT_TRUE(result.positive->subMeshes[1].empty());
}

TEST(SliceInput, BadGeometryIsNamed) {
    struct Bad {
        std::function<void(MeshGeometry&)> spoil;
        std::string message;
    };
    // The intact cube has 24 vertices and 36 indices, so dropping one index gives 35, dropping a
    // normal gives 23, and adding a uv gives 25.
    std::vector<Bad> cases{
        {[](MeshGeometry& m) { m.subMeshes[0][4] = 99; },
         "sub-mesh 0 index 4 is 99, outside the 24 vertices"},
        {[](MeshGeometry& m) { m.subMeshes[0].pop_back(); },
         "sub-mesh 0 has 35 indices, not a multiple of 3"},
        {[](MeshGeometry& m) { m.normals.pop_back(); }, "normals has 23 entries for 24 vertices"},
        {[](MeshGeometry& m) { m.uv.push_back({}); }, "uv has 25 entries for 24 vertices"},
    };
    for (const Bad& bad : cases) {
        MeshGeometry cube = testmesh::Cube();
        bad.spoil(cube);
        try {
            // The plane is valid and crosses the cube, so only the spoiled mesh can be the cause
            // of the error.
            MeshSlicer::Slice(cube, Plane({0, 1, 0}, {0, 0, 0}));
            ADD_FAILURE() << "no error for " << bad.message;
        } catch (const std::invalid_argument& e) {
            // Only part of the text has to match, which leaves room for a prefix; another
            // exception type would escape the catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
}

TEST(SliceInput, PlaneWithoutNormalIsRefused) {
    EXPECT_THROW(MeshSlicer::Slice(testmesh::Cube(), Plane(Vector3(), Vector3())), std::invalid_argument);
}

// An empty attribute list means the mesh has none and is accepted, unlike a list of the wrong
// length. The pieces must then leave the lists empty too.
TEST(SliceInput, MeshWithoutNormalsOrUvsStaysWithout) {
    MeshGeometry cube = testmesh::Cube();
    cube.normals.clear();
    cube.uv.clear();
    Plane plane({0, 1, 0}, {0, 0.2f, 0});
    SliceResult result = MeshSlicer::Slice(cube, plane);
    ASSERT_TRUE(result.positive && result.negative);
    EXPECT_TRUE(result.positive->normals.empty());
    EXPECT_TRUE(result.positive->uv.empty());
    EXPECT_EQ(meshcheck::ClosedProblem(*result.negative), "");
}

TEST(SliceLocalPlane, WorldPlaneMapsIntoScaledRotatedSpace) {
    // The scale differs per axis, so rotating the world normal back like a direction would tilt
    // the plane; rotation, offset and scale are all non-trivial here to expose such a shortcut.
    Matrix4x4 localToWorld = Matrix4x4::TRS({3, -1, 2}, Quaternion::Euler(20, 70, -35), {2.0f, 0.5f, 1.5f});
    Vector3 worldNormal = Vector3(0.2f, 1, -0.4f).normalized();
    Vector3 anchor{3.5f, -0.5f, 2.2f};
    Plane local = MeshSlicer::LocalPlane(localToWorld, anchor, worldNormal);
    // Two perpendicular unit directions within the plane; the cross product with the x axis works
    // because worldNormal is not parallel to it. Anchor plus any mix of a and b stays on the
    // plane.
    Vector3 a = Vector3::Cross(worldNormal, {1, 0, 0}).normalized(), b = Vector3::Cross(worldNormal, a);
    Matrix4x4 worldToLocal = localToWorld.inverse();
    for (Vector3 onPlane : {anchor, anchor + a * 2.0f, anchor - b * 3.0f, anchor + a - b})
        EXPECT_NEAR(local.GetDistanceToPoint(worldToLocal.MultiplyPoint3x4(onPlane)), 0.0f, 1e-5f);
    // And the normal keeps its side.
    EXPECT_GT(local.GetDistanceToPoint(worldToLocal.MultiplyPoint3x4(anchor + worldNormal)), 0.0f);
}

}  // namespace
