/*
 * Checks the mesh's derived data and its guards on the CPU, with no renderer or graphics context.
 * The cases set vertices before triangles, because indices are checked against the current vertex
 * count. They then look at what follows from each change: normals, bounds, version and dropped
 * triangles.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

using namespace engine;

// The normals the cube is created with serve as the reference, so the winding of its triangles has
// to agree with them.
TEST(MeshTest, RecalculateNormalsPointsOutOfClockwiseFaces) {
    auto cube = CreateCubeMesh();
    std::vector<Vector3> given = cube->normals();
    cube->RecalculateNormals();
    ASSERT_EQ(cube->normals().size(), given.size());
    for (size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(cube->normals()[i], given[i]) << "vertex " << i;
}

TEST(MeshTest, SharedVerticesGetSmoothNormals) {
    Mesh mesh;
    // Two triangles meeting at a ridge along Z, both facing up-ish.
    mesh.SetVertices({{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {-1, 0, 1}, {1, 0, 1}});
    mesh.SetTriangles({0, 2, 1, 1, 2, 3});
    mesh.RecalculateNormals();
    // Triangle 0,2,1 has the cross product (-1,1,0) and triangle 1,2,3 has (1,1,0). Vertex 0
    // belongs to the first alone; vertex 1 belongs to both, and the sum (0,2,0) normalizes to
    // straight up.
    EXPECT_EQ(mesh.normals()[0], Vector3(-1, 1, 0).normalized());
    EXPECT_EQ(mesh.normals()[1], Vector3(0, 1, 0));
    EXPECT_EQ(mesh.normals()[5], Vector3::zero()) << "an unused vertex has no normal";
}

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh mesh;
    mesh.SetVertices({{-1, 0, 2}, {3, 1, 2}, {0, -2, 5}});
    mesh.SetTriangles({0, 1, 2});
    // No RecalculateBounds call is needed up to here: the box already covers the vertices once the
    // triangles are set.
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, -2, 2));
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 1, 5));
    mesh.SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 0, 0}});
    EXPECT_EQ(mesh.bounds().max(), Vector3(3, 1, 5)) << "bounds change on request only";
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds().max(), Vector3(2, 1, 1));
}

TEST(MeshTest, BadTrianglesAreRejectedWithTheMeshName) {
    Mesh mesh;
    mesh.SetName("Blade");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    struct Case {
        std::vector<int> triangles;
        const char* message;
    };
    for (const Case& c :
         {Case{{0, 1}, "not a multiple of 3"}, Case{{0, 1, 3}, "index [2] = 3 is outside the 3"},
          Case{{0, -1, 2}, "index [1] = -1"}}) {
        try {
            mesh.SetTriangles(c.triangles);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("Blade"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The indices are valid this time; it is the second argument that is refused, with a different
    // exception type.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), std::out_of_range);
}

// Only the order of the versions matters, so a call may raise the number by more than one.
TEST(MeshTest, EveryChangeBumpsTheVersionSoTheGpuCopyFollows) {
    Mesh mesh;
    auto v0 = mesh.version();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto v1 = mesh.version();
    mesh.SetTriangles({0, 1, 2});
    auto v2 = mesh.version();
    mesh.RecalculateNormals();
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, mesh.version());
}

TEST(MeshTest, FewerVerticesDropTheTrianglesThatNoLongerFit) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetTriangles({0, 1, 3});
    // Index 3 fits four vertices but not three, so the list is emptied rather than left pointing
    // past the end.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
}
