/*
 * Checks how a generator turns the child transforms of an object into a tube mesh: path points,
 * rings of vertices, caps, normals, and what is passed on to the mesh filter and the collider. The
 * fixture puts a tube object into an active scene; tests add control points as children, then
 * build through the frame loop or by calling Generate directly. Many expected counts rest on the
 * generator's default settings, so changing a default changes the numbers here. Children have to
 * be in place before a build, which reads them as they stand at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "lines/LineGenerator.h"

using engine::MeshCollider;
using engine::MeshFilter;
using engine::Scene;

namespace {

// A triangle with no area is counted in both fields, so triangles is the full total.
struct TriangleStats {
    int triangles = 0;
    int zeroArea = 0;
};

// Reads the index list in threes, so its length must be a multiple of 3. The cross product of two
// edges is twice the triangle's area, which makes a length near zero the sign of a collapsed
// triangle.
TriangleStats CountTriangles(const engine::Mesh& mesh) {
    TriangleStats stats;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        ++stats.triangles;
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        if (face.magnitude() < 1e-6f)
            ++stats.zeroArea;
    }
    return stats;
}

// Compares each component by itself, so a failure shows which axis is off; the label tells apart
// calls made from a loop.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

// A tube object in a running scene, with a filter, a collider and control-point children.
class LineGeneratorTest : public ::testing::Test {
protected:
    // The scene becomes active before any object is created in it. The filter is needed by the
    // time Generate runs, not when the generator is added: the last test adds them in the opposite
    // order.
    void SetUp() override {
        Time::Reset();
        engine::Scene::SetActive(&scene);
        object = GameObject::Create("Tube", &scene);
        filter = object->AddComponent<MeshFilter>();
        collider = object->AddComponent<MeshCollider>();
        generator = object->AddComponent<LineGenerator>();
    }
    // Objects are cleared while the scene is still the active one; then the active pointer is
    // dropped, since the scene is a member and dies with the fixture.
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }

    // Appends children and leaves earlier ones in place, so a second call would lengthen the line.
    // Child order is the order of the points along the tube, and positions are local to the tube
    // object.
    void SetControlPoints(const std::vector<Vector3>& points) {
        for (const Vector3& point : points) {
            GameObject* child = GameObject::Create("Point", &scene);
            child->transform()->SetParent(object->transform(), false);
            child->transform()->SetLocalPosition(point);
        }
    }
    Transform* ControlPoint(int index) { return object->transform()->GetChild(index); }
    const engine::Mesh& mesh() { return *generator->mesh(); }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    // Must stay declared before loop, which is constructed from it and, by reverse order of
    // destruction, goes first.
    Scene scene{"lines"};
    engine::FrameLoop loop{scene};
    GameObject* object = nullptr;
    MeshFilter* filter = nullptr;
    MeshCollider* collider = nullptr;
    LineGenerator* generator = nullptr;
};

// With a path of 4 points there are 3 stretches. A split ring has 8 vertices, hence 7 quads per
// stretch: 3 * 7 * 2 = 42 side triangles, plus 2 for each cap. Of the 7 quads, 3 only join the two
// copies of a corner and have no area: 3 * 3 * 2 = 18.
TEST_F(LineGeneratorTest, DefaultTubeOfTwoPointsHasFourRingsAndTwoCapsBuiltOnTheFirstFrame) {
    // The object sits away from the origin: the mesh is in its local space all the same.
    object->transform()->SetPosition({5, 0, 0});
    SetControlPoints({{0, 0, 0}, {0, 0, 3}});
    EXPECT_FALSE(generator->mesh()) << "nothing is built before the first frame";
    Frame();
    ASSERT_TRUE(generator->mesh());
    EXPECT_FALSE(generator->_start);

    ASSERT_NE(generator->GetPoints(), nullptr);
    EXPECT_EQ(generator->GetPoints()->size(), 4u);
    EXPECT_EQ(mesh().vertexCount(), 44) << "4 rings of 8 plus 2 caps of 6";
    TriangleStats stats = CountTriangles(mesh());
    EXPECT_EQ(stats.triangles, 42 + 4);
    EXPECT_EQ(stats.zeroArea, 18) << "the joins of the two copies of each profile corner";

    // Ring 0 is the profile itself (the first segment runs along +Z); ring 3 ends the line.
    ExpectNear(mesh().vertices()[0], {-1, 1, 0}, "ring 0 starts at the first profile vertex");
    // Vertices 1 and 2 of a split ring are copies of the same corner, one for each edge that meets
    // there. By the same pairing, vertex 4 is the third corner, (1, -1).
    ExpectNear(mesh().vertices()[1], {1, 1, 0}, "and its first edge ends at the second");
    ExpectNear(mesh().vertices()[24 + 4], {1, -1, 3}, "ring 3 is the profile moved to the end");

    // Sides face away from the axis, the end cap along the line, the start cap against it.
    const auto& v = mesh().vertices();
    const auto& t = mesh().triangles();
    // Side triangles come first in the index list, so the first 42 can be tested apart from the
    // caps.
    for (size_t i = 0; i < 42 * 3; i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        if (face.magnitude() > 1e-6f) {
            // The tube runs along local Z, so the centre with z dropped points straight out from
            // the axis. Collapsed triangles are skipped above because their dot product is 0 and
            // would fail the strict comparison.
            EXPECT_GT(Vector3::Dot(face, Vector3(centre.x, centre.y, 0)), 0.0f) << "side triangle " << i / 3;
        }
    }
    // The 4 rings fill vertices 0 to 31; the end cap takes 32 to 37 and the start cap 38 to 43.
    // Caps have vertices of their own, so their normals are not blended with those of the sides.
    for (int vertex = 32; vertex < 38; ++vertex)
        ExpectNear(mesh().normals()[vertex], {0, 0, 1}, "end cap normal " + std::to_string(vertex));
    for (int vertex = 38; vertex < 44; ++vertex)
        ExpectNear(mesh().normals()[vertex], {0, 0, -1}, "start cap normal " + std::to_string(vertex));

    EXPECT_EQ(filter->sharedMesh(), generator->mesh()) << "handed to the mesh filter";
    EXPECT_EQ(collider->vertices, mesh().vertices()) << "and to the mesh collider";
    EXPECT_TRUE(mesh().isDynamic());
    EXPECT_TRUE(mesh().uv().empty());
}

// Split rings give 4 * 8 = 32 vertices and 42 side triangles; unsplit ones give 4 * 5 = 20 and 3 *
// 4 * 2 = 24. Caps add 12 vertices and 4 triangles in either mode. Collapsed triangles appear only
// with splitting, as unsplit rings have no doubled corners between neighbouring quads.
TEST_F(LineGeneratorTest, SplittingAndCapsDecideTheVertexAndTriangleCounts) {
    struct Case {
        bool splitVertex;
        bool gap;
        int vertices;
        int triangles;
        int zeroArea;
    };
    SetControlPoints({{0, 0, 0}, {0, 0, 3}});
    // Without splitting, rings have 5 vertices (the first repeated) and 4 quads join two rings.
    for (const Case& c : {Case{true, true, 44, 46, 18}, Case{true, false, 32, 42, 18},
                          Case{false, true, 32, 28, 0}, Case{false, false, 20, 24, 0}}) {
        SCOPED_TRACE(::testing::Message() << "split " << c.splitVertex << ", gap " << c.gap);
        generator->_splitVertex = c.splitVertex;
        generator->_gap = c.gap;
        // Rebuilds in place for each combination: the counts below hold only if a build replaces
        // the earlier contents instead of adding to them.
        generator->Generate();
        EXPECT_EQ(mesh().vertexCount(), c.vertices);
        TriangleStats stats = CountTriangles(mesh());
        EXPECT_EQ(stats.triangles, c.triangles);
        EXPECT_EQ(stats.zeroArea, c.zeroArea);
    }
}

// Two stretches of length 2, resampled 1 apart, give 5 points, with the corner at index 2. Both
// smoothing switches are off, so the corner point itself stays on the path.
TEST_F(LineGeneratorTest, WithoutSmoothingTheTubeFollowsTheResampledPointsWithMitredCorners) {
    SetControlPoints({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}});
    generator->_useSpline = false;
    generator->_useResampleSpline = false;
    generator->_gap = false;
    generator->Generate();

    const std::vector<Vector3> expected{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}};
    ASSERT_NE(generator->GetPoints(), nullptr);
    ASSERT_EQ(generator->GetPoints()->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectNear((*generator->GetPoints())[i], expected[i], "path point " + std::to_string(i));

    const int ring = 8;
    // Fatal on a mismatch, because the loop below reads up to index 4 * 8 + 7 = 39.
    ASSERT_EQ(mesh().vertexCount(), 5 * ring);
    const auto& v = mesh().vertices();
    // The sum of the incoming direction +Z and the outgoing +X halves the angle between them. A
    // mitred ring lies in the plane through the corner square to this vector, so each offset from
    // the corner has a zero dot product with it.
    Vector3 mitre = Vector3(1, 0, 1).normalized();
    for (int j = 0; j < ring; ++j) {
        SCOPED_TRACE(j);
        ExpectNear(v[ring + j], v[j] + Vector3(0, 0, 1), "a straight stretch moves the ring unchanged");
        EXPECT_NEAR(Vector3::Dot(v[2 * ring + j] - expected[2], mitre), 0.0f, 1e-5f)
            << "the corner ring is mitred";
        EXPECT_NEAR(v[4 * ring + j].x, 2.0f, 1e-5f) << "the last ring is square to the last segment";
        EXPECT_NEAR(v[4 * ring + j].y, v[j].y, 1e-5f) << "the profile does not twist";
    }
}

TEST_F(LineGeneratorTest, FewerThanTwoControlPointsEmptyTheMeshAndChangeNothingElse) {
    SetControlPoints({{0, 0, 0}, {0, 0, 3}});
    generator->Generate();
    // A copy, so that the later comparison is against the old contents and not the collider's own
    // vector.
    std::vector<Vector3> collisionVertices = collider->vertices;
    auto built = generator->mesh();

    // Destroys at once, so the child is already gone when Generate counts the control points on
    // the next line.
    engine::Object::DestroyImmediate(ControlPoint(1)->gameObject());
    generator->Generate();
    EXPECT_EQ(generator->GetPoints(), nullptr);
    EXPECT_EQ(generator->mesh(), built) << "the same mesh, emptied";
    EXPECT_EQ(mesh().vertexCount(), 0);
    EXPECT_TRUE(mesh().triangles().empty());
    EXPECT_EQ(collider->vertices, collisionVertices) << "the collider keeps its last mesh";
}

// The first frame builds and lowers _start; from then on a frame rebuilds only if _start is raised
// again, which lasts for one build, or while _update is on.
TEST_F(LineGeneratorTest, BuildsOnceUnlessAskedAgainOrToldToUpdateEveryFrame) {
    SetControlPoints({{0, 0, 0}, {0, 0, 3}});
    Frame();
    auto built = generator->mesh();
    // Copied by value: rebuilds write into the same mesh, so a reference would change along with
    // it.
    std::vector<Vector3> first = mesh().vertices();

    ControlPoint(1)->SetLocalPosition({0, 0, 5});
    Frame();
    Frame();
    EXPECT_EQ(mesh().vertices(), first) << "moving the children changes nothing by itself";

    generator->_start = true;
    Frame();
    EXPECT_NE(mesh().vertices(), first);
    EXPECT_FALSE(generator->_start);
    std::vector<Vector3> second = mesh().vertices();

    generator->_update = true;
    ControlPoint(1)->SetLocalPosition({0, 0, 7});
    Frame();
    EXPECT_NE(mesh().vertices(), second) << "rebuilt every frame";
    EXPECT_EQ(generator->mesh(), built) << "into the same mesh";
}

TEST_F(LineGeneratorTest, SettingsThatCannotMakeATubeAreNamed) {
    // Pairs a change that makes one setting unusable with a part of the error text it must cause.
    struct Case {
        std::function<void(LineGenerator&)> spoil;
        const char* message;
    };
    SetControlPoints({{0, 0, 0}, {0, 0, 3}});
    for (const Case& c : {
             Case{[](LineGenerator& g) {
                      g._gapIndices = {0, 1};
                  },
                  "_gapIndices has 2 entries, not a multiple of 3"},
             Case{[](LineGenerator& g) {
                      g._gapIndices = {0, 1, 4};
                  },
                  "_gapIndices[2] = 4 is not one of the 4"},
             Case{[](LineGenerator& g) {
                      g._tubeVertices = {{1, 0, 0}};
                  },
                  "_tubeVertices needs at least 2"},
             Case{[](LineGenerator& g) { g._resampleDistance = 0; }, "_resampleDistance must be above 0"},
             Case{[](LineGenerator& g) { g._resampleSplineDistance = -1; },
                  "_resampleSplineDistance must be above 0"},
             Case{[](LineGenerator& g) { g._splineDiv = 0; }, "_splineDiv must be at least 1"},
         }) {
        // A new object for each case keeps one spoilt setting from leaking into the next. It has
        // no control points, so the settings must be checked even where there would be nothing to
        // build.
        LineGenerator& spoilt = *GameObject::Create("Bad", &scene)->AddComponent<LineGenerator>();
        spoilt.gameObject()->AddComponent<MeshFilter>();
        c.spoil(spoilt);
        try {
            spoilt.Generate();
            // Records the failure without leaving the loop, so the remaining settings are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& error) {
            std::string text = error.what();
            EXPECT_NE(text.find("LineGenerator on \"Bad\""), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
    engine::Object::DestroyImmediate(filter);
    // The tube has valid settings and two points, so the destroyed filter is what makes this
    // throw. std::invalid_argument derives from std::logic_error and would pass here too.
    EXPECT_THROW(generator->Generate(), std::logic_error);
}
