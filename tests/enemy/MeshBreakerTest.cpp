/*
 * Breaks cubes and a sphere and judges the result by geometry, not by a list of expected pieces.
 * The helpers walk a renderer's triangles in world space to get its volume, area vector and tight
 * box, so sums over the pieces can be compared with the uncut mesh. The fixture supplies the
 * scene, a turned parent and ready-made targets and breakers. The target itself becomes one of the
 * pieces, so whatever a test compares against has to be measured before the break.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemy/Debris.h"
#include "enemy/MeshBreaker.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "random/GameRandom.h"

using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::Renderer;
using engine::Scene;

namespace {

// Applies fn to every triangle of the renderer's mesh (all sub-meshes) in world space.
void ForEachWorldTriangle(const Renderer& renderer,
                          const std::function<void(Vector3, Vector3, Vector3)>& fn) {
    const Mesh& mesh = *renderer.GetComponent<MeshFilter>()->sharedMesh();
    Matrix4x4 toWorld = renderer.transform()->localToWorldMatrix();
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    // Three consecutive indices make one triangle. Corner order is kept, since the helpers below
    // take a face's direction from it.
    for (size_t i = 0; i < t.size(); i += 3)
        fn(toWorld.MultiplyPoint3x4(v[t[i]]), toWorld.MultiplyPoint3x4(v[t[i + 1]]),
           toWorld.MultiplyPoint3x4(v[t[i + 2]]));
}

// Positive for a closed surface whose triangles face outwards.
double WorldVolume(const Renderer& renderer) {
    double volume = 0.0;
    ForEachWorldTriangle(renderer, [&](Vector3 a, Vector3 b, Vector3 c) {
        // Signed volume of the tetrahedron between the world origin and the triangle. Faces turned
        // away from the origin add and faces turned towards it subtract, so on a closed surface
        // the parts outside the body cancel and the origin's position does not matter.
        volume += Vector3::Dot(a, Vector3::Cross(b - a, c - a)) / 6.0;
    });
    return volume;
}

// The surface's area vector: zero for a closed surface, whatever its shape.
Vector3 VectorArea(const Renderer& renderer) {
    Vector3 sum;
    // Half the cross product is the triangle's area along its normal. A missing flat face would
    // leave its own area behind, for example length 1 for a unit square, far above the 1e-4 the
    // test allows.
    ForEachWorldTriangle(
        renderer, [&](Vector3 a, Vector3 b, Vector3 c) { sum += Vector3::Cross(b - a, c - a) * 0.5f; });
    return sum;
}

// The tight world box around the triangles (a renderer's box is the turned box of its local one).
Bounds WorldExtent(const Renderer& renderer) {
    Bounds box;
    bool first = true;
    ForEachWorldTriangle(renderer, [&](Vector3 a, Vector3 b, Vector3 c) {
        for (Vector3 corner : {a, b, c}) {
            // Starting from the first corner keeps the default box from stretching the result to a
            // place the mesh never touches.
            if (first)
                box = Bounds(corner, Vector3::zero());
            box.Encapsulate(corner);
            first = false;
        }
    });
    return box;
}

}  // namespace

// A breaker beside a mesh target under a common parent, in a running scene with physics.
class MeshBreakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
        Scene::SetActive(&scene);
        engine::RegisterPhysics(loop);
        // A fixed seed makes draws from GameRandom the same on each run, so a failure can be
        // repeated.
        GameRandom::Seed(7);
        parent = GameObject::Create("Enemy", &scene)->transform();
        parent->SetPosition({1, 2, 3});
        parent->SetEulerAngles({0, 30, 0});
    }
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
    }

    // A target placed with a turn and an uneven scale, so local and world space differ.
    Renderer* AddTarget(std::shared_ptr<Mesh> mesh) {
        // The uneven scale multiplies the mesh's volume by 3 (2 × 1 × 1.5), so a volume taken in
        // local space by mistake would not match.
        GameObject* object = GameObject::Create("Body", &scene);
        object->transform()->SetParent(parent, false);
        object->transform()->SetLocalPosition({0.5f, 0, 0});
        object->transform()->SetLocalEulerAngles({10, 20, 30});
        object->transform()->SetLocalScale({2, 1, 1.5f});
        object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(body);
        return renderer;
    }
    MeshBreaker* AddBreaker(Renderer* target, int level) {
        GameObject* object = GameObject::Create("Breaker", &scene);
        object->transform()->SetParent(parent, false);
        // A layer the target is not given, so the tests can tell whose layer a piece carries: the
        // target's after Break, the breaker's after BreakAndExplode.
        object->SetLayer(9);
        // The object is already active here and its fields are filled in afterwards. A test of
        // what happens on waking therefore has to build its own inactive object.
        auto* breaker = object->AddComponent<MeshBreaker>();
        breaker->_target = target;
        breaker->_breakLevel = level;
        breaker->_capMaterial = cap;
        return breaker;
    }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    // Must stay above the loop, which is constructed from it; members are initialised in the order
    // they are declared.
    Scene scene{"breaker"};
    engine::FrameLoop loop{scene};
    // Owned by the scene, so it is no longer valid once the scene has been cleared.
    Transform* parent = nullptr;
    std::shared_ptr<Material> body = std::make_shared<Material>("Body");
    std::shared_ptr<Material> cap = std::make_shared<Material>("Cut");
};

// Each level can at most double the pieces, so three levels give no more than 2 × 2 × 2 = 8. Fewer
// is allowed, since a cut may miss a piece.
TEST_F(MeshBreakerTest, LevelThreeGivesAtMostEightClosedPiecesThatTogetherAreTheWholeMesh) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> mesh;
    };
    for (const Case& c : {Case{"cube", [] { return engine::CreateCubeMesh(); }},
                          Case{"sphere", [] { return engine::CreateSphereMesh(0.5f, 16); }}}) {
        SCOPED_TRACE(c.name);
        Renderer* target = AddTarget(c.mesh());
        double wholeVolume = WorldVolume(*target);
        Bounds wholeBounds = WorldExtent(*target);
        MeshBreaker* breaker = AddBreaker(target, 3);

        std::vector<Renderer*> pieces = breaker->Break();
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_LE(pieces.size(), 8u);
        EXPECT_TRUE(breaker->IsBroken());
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), target), pieces.end())
            << "the target is one of the pieces";

        double volume = 0.0;
        // Starts from a real piece, not an empty box; adding that piece again in the loop changes
        // nothing.
        Bounds together = WorldExtent(*pieces.front());
        for (Renderer* piece : pieces) {
            SCOPED_TRACE(piece->GetInstanceID());
            const Mesh& mesh = *piece->GetComponent<MeshFilter>()->sharedMesh();
            Vector3 pivot = piece->transform()->position();
            // Checked in world space here and in the mesh's own space below: the vertices must be
            // centred on the local origin and the transform must stand at that centre.
            EXPECT_LT((piece->bounds().center - pivot).magnitude(), 1e-4f)
                << "pivot at the centre of its bounds";
            EXPECT_LT(mesh.bounds().center.magnitude(), 1e-4f);
            EXPECT_EQ(piece->transform()->parent(), parent) << "under the breaker's parent";

            double pieceVolume = WorldVolume(*piece);
            EXPECT_GT(pieceVolume, 0.0) << "faces point out of the piece";
            EXPECT_LT(VectorArea(*piece).magnitude(), 1e-4f) << "the piece is closed";
            // The two sides of a cut face opposite ways and cancel in the sum, so closed pieces
            // that fit together add up to the whole.
            volume += pieceVolume;
            together.Encapsulate(WorldExtent(*piece));

            ASSERT_EQ(mesh.subMeshCount(), 2) << "the mesh's own faces and one sub-mesh of cut faces";
            EXPECT_FALSE(mesh.GetTriangles(1).empty());
            // Materials go by sub-mesh index: the original surface first, the cut faces second.
            EXPECT_EQ(piece->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{body, cap}));
            EXPECT_EQ(piece->gameObject()->layer(), target->gameObject()->layer());
        }
        // The tolerance is relative: a whole of 3 may be off by 0.0003.
        EXPECT_NEAR(volume, wholeVolume, 1e-4 * wholeVolume);
        EXPECT_LT((together.min() - wholeBounds.min()).magnitude(), 1e-4f);
        EXPECT_LT((together.max() - wholeBounds.max()).magnitude(), 1e-4f);
        // Clearing also destroys the parent, so the next case needs a new one. It has no offset or
        // turn, which leaves the sphere placed by its local values alone.
        scene.Clear();
        parent = GameObject::Create("Enemy", &scene)->transform();
    }
}

TEST_F(MeshBreakerTest, TheLevelBoundsThePieceCountAndLevelZeroCutsNothing) {
    struct Case {
        int level;
        size_t atMost;
    };
    // The limit is two to the power of the level, except at level 0, where no cut is made and the
    // list is empty instead of holding the target.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 4}}) {
        SCOPED_TRACE(c.level);
        Renderer* target = AddTarget(engine::CreateCubeMesh());
        auto original = target->GetComponent<MeshFilter>()->sharedMesh();
        MeshBreaker* breaker = AddBreaker(target, c.level);
        std::vector<Renderer*> pieces = breaker->Break();
        EXPECT_LE(pieces.size(), c.atMost);
        EXPECT_EQ(breaker->IsBroken(), c.level > 0);
        if (c.level == 0) {
            EXPECT_TRUE(pieces.empty());
            EXPECT_EQ(target->GetComponent<MeshFilter>()->sharedMesh(), original)
                << "the target is left alone";
        } else {
            // Together with the upper limit this makes level 1 give exactly two pieces.
            EXPECT_GE(pieces.size(), 2u) << "a cut through the middle of a cube always splits it";
        }
    }
}

TEST_F(MeshBreakerTest, ASecondBreakReturnsTheSamePiecesWithoutCutting) {
    MeshBreaker* breaker = AddBreaker(AddTarget(engine::CreateCubeMesh()), 2);
    std::vector<Renderer*> first = breaker->Break();
    size_t objects = scene.objectCount();
    // Same pointers in the same order; the unchanged object count below shows that nothing was
    // created and dropped on the way.
    EXPECT_EQ(breaker->Break(), first);
    EXPECT_EQ(scene.objectCount(), objects);
}

TEST_F(MeshBreakerTest, PiecesGoUnderThePieceRootAndCutFacesDefaultToTheTargetsMaterial) {
    Renderer* target = AddTarget(engine::CreateCubeMesh());
    MeshBreaker* breaker = AddBreaker(target, 2);
    Transform* root = GameObject::Create("Pieces", &scene)->transform();
    root->SetPosition({-4, 0, 0});
    breaker->_pieceRoot = root;
    // Without a cap material both sub-meshes must show the target's own, hence the body material
    // twice.
    breaker->_capMaterial = nullptr;
    double wholeVolume = WorldVolume(*target);

    double volume = 0.0;
    for (Renderer* piece : breaker->Break()) {
        EXPECT_EQ(piece->transform()->parent(), root);
        EXPECT_EQ(piece->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{body, body}));
        volume += WorldVolume(*piece);
    }
    EXPECT_NEAR(volume, wholeVolume, 1e-4 * wholeVolume) << "re-parenting keeps the pieces where they were";
}

TEST_F(MeshBreakerTest, PreBreakingBreaksAsTheComponentWakes) {
    Renderer* target = AddTarget(engine::CreateCubeMesh());
    GameObject* object = GameObject::Create("Breaker", &scene);
    // Kept inactive while the fields are set, so that waking happens at SetActive(true) with the
    // target and the flag already in place.
    object->SetActive(false);
    auto* breaker = object->AddComponent<MeshBreaker>();
    breaker->_target = target;
    breaker->_preBreakOnAwake = true;
    EXPECT_FALSE(breaker->IsBroken());
    object->SetActive(true);
    EXPECT_TRUE(breaker->IsBroken());
}

TEST_F(MeshBreakerTest, MissingTargetIsNamed) {
    MeshBreaker* breaker = AddBreaker(nullptr, 3);
    try {
        // Reaching the next line means nothing was thrown. The message must name the component,
        // its object and the empty field.
        breaker->Break();
        FAIL() << "broke nothing";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("MeshBreaker on \"Breaker\": _target is none"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(MeshBreakerTest, BreakAndExplodeFlingsPhysicalPiecesApart) {
    Renderer* target = AddTarget(engine::CreateCubeMesh());
    MeshBreaker* breaker = AddBreaker(target, 3);
    Vector3 blast = target->bounds().center;

    std::vector<Renderer*> pieces = breaker->BreakAndExplode(blast, 600.0f, 5.0f);
    ASSERT_GE(pieces.size(), 2u);
    std::vector<float> startDistance;
    for (Renderer* piece : pieces) {
        GameObject* object = piece->gameObject();
        ASSERT_TRUE(object->GetComponent<engine::Rigidbody>());
        ASSERT_TRUE(object->GetComponent<engine::MeshCollider>());
        EXPECT_TRUE(object->GetComponent<engine::MeshCollider>()->convex);
        EXPECT_TRUE(object->GetComponent<Debris>());
        EXPECT_EQ(object->layer(), 9) << "the breaker's layer";
        startDistance.push_back((piece->transform()->position() - blast).magnitude());
    }
    float startSpread = (pieces[0]->transform()->position() - pieces[1]->transform()->position()).magnitude();

    // A quarter of a second. Free fall covers only about 0.31 units in that time (half of 9.81 ×
    // 0.25²), so the extra unit asked for below has to come from the blast.
    for (int frame = 0; frame < 15; ++frame)
        Frame();

    for (size_t i = 0; i < pieces.size(); ++i) {
        float distance = (pieces[i]->transform()->position() - blast).magnitude();
        EXPECT_GT(distance, startDistance[i] + 1.0f) << "piece " << i << " flew away from the blast";
        EXPECT_GT(pieces[i]->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 1.0f);
    }
    // Pieces all thrown the same way would also gain distance from the blast, so two of them must
    // move apart as well.
    EXPECT_GT((pieces[0]->transform()->position() - pieces[1]->transform()->position()).magnitude(),
              startSpread + 1.0f);
}
