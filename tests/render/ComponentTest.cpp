/*
 * Checks the render components in a small scene of their own: which materials and meshes are
 * shared and which are copied, how skinned vertices follow their bones, and how particle bursts
 * are emitted, fly and end. The fixtures build on one that makes its scene the active one for the
 * length of a test. No frame loop runs here, so particles move only when a test calls Simulate,
 * and a queued destruction happens only when the scene's queue is flushed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        Scene::SetActive(&scene);
    }
    // The objects are cleared while their scene is still the active one. The global pointer is
    // then reset, because the scene is a member and dies with the fixture.
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
    }
    Scene scene{"component-test"};
};

TEST_F(ComponentTest, OwnMaterialIsMadeOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Materials/Enemy");
    shared->color = Color::red();
    auto* a = GameObject::Create("A", &scene)->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B", &scene)->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() makes the copy and keeps it, so the second call below has to
    // return the same pointer.
    std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "made on first access only";
    EXPECT_EQ(own->GetName(), "Materials/Enemy (Instance)");
    EXPECT_EQ(own->color, Color::red());
    own->color = Color::green();
    EXPECT_EQ(shared->color, Color::red());
    // b never asked for a material of its own, so it still points at the shared one.
    EXPECT_EQ(b->sharedMaterial(), shared);

    a->SetMaterial(shared);
    EXPECT_EQ(a->material(), shared) << "an assigned material is used as the renderer's own";
    // Setting the shared material drops the renderer's own one, even though both are the same
    // object here, so the next material() makes a fresh copy.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), shared);
}

TEST_F(ComponentTest, InstantiateCopiesRendererFieldsAndSharesTheAssets) {
    auto mesh = CreateCubeMesh();
    auto material = std::make_shared<Material>("Materials/Line");
    auto* original = GameObject::Create("Template", &scene);
    original->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = original->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
    auto* line = original->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 2, 3}});
    line->startColor = Color::blue();
    auto* trail = original->AddComponent<TrailRenderer>();
    trail->time = 0.7f;
    trail->endColor = Color::clear();

    GameObject* copy = Instantiate(original);
    // Comparing shared pointers compares addresses: the copy has to use the very same mesh, not an
    // equal one.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), material);
    EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->castShadows);
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->positions.size(), 2u);
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->startColor, Color::blue());
    EXPECT_FLOAT_EQ(copy->GetComponent<TrailRenderer>()->time, 0.7f);
    EXPECT_EQ(copy->GetComponent<TrailRenderer>()->endColor, Color::clear());
}

TEST_F(ComponentTest, MeshFilterOwnMeshIsACopy) {
    auto shared = CreateCubeMesh();
    auto* filter = GameObject::Create("F", &scene)->AddComponent<MeshFilter>();
    filter->SetSharedMesh(shared);
    auto own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->vertexCount(), shared->vertexCount());
    own->SetVertices({});
    // A cube has 24 vertices, four for each of its six faces. The shared mesh keeps them all after
    // the copy was emptied.
    EXPECT_EQ(shared->vertexCount(), 24);
}

// Two bones along +Y; the upper half of a bar follows the second bone.
class SkinningTest : public ComponentTest {
protected:
    // The base SetUp runs first because the objects are created in its scene. Both bones are in
    // place before their matrices are read as bind poses, since those matrices fix the rest pose.
    // With the upper bone at (0, 1, 0), its bind pose takes the top vertex (0, 2, 0) to (0, 1, 0)
    // in the bone's own space.
    void SetUp() override {
        ComponentTest::SetUp();
        root = GameObject::Create("Root", &scene)->transform();
        upper = GameObject::Create("Upper", &scene)->transform();
        upper->SetParent(root, false);
        upper->SetLocalPosition({0, 1, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
        mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
        mesh->SetTriangles({0, 1, 2});
        // lower is left as constructed and top sets only its bone index. Both rely on the default
        // weights, which must give the first slot the full weight.
        BoneWeight lower, middle, top;
        middle.boneIndex = {0, 1, 0, 0};
        middle.weight = {0.5f, 0.5f, 0, 0};
        top.boneIndex = {1, 0, 0, 0};
        mesh->SetBoneWeights({lower, middle, top});
        mesh->SetBindposes({root->worldToLocalMatrix(), upper->worldToLocalMatrix()});
        skin = GameObject::Create("Body", &scene)->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        skin->bones = {root, upper};
    }
    Transform* root = nullptr;
    Transform* upper = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

// The bones have not moved since the bind poses were taken, so each bone's matrix undoes its bind
// pose and the vertices come out as they went in.
TEST_F(SkinningTest, BindPoseLeavesTheMeshUnchanged) {
    Mesh baked;
    skin->BakeMesh(baked);
    EXPECT_EQ(baked.vertices()[2], Vector3(0, 2, 0));
    EXPECT_EQ(baked.vertices()[1], Vector3(0, 1, 0));
}

// The top vertex is (0, 1, 0) in the upper bone's space. Turned by -90 degrees about Z it becomes
// (1, 0, 0), and the bone now stands at (5, 1, 0), which gives (6, 1, 0). The joint vertex lies at
// the upper bone's origin, so both bones put it at (5, 1, 0) and their half weights blend to the
// same point.
TEST_F(SkinningTest, VerticesFollowTheirBonesByWeight) {
    upper->SetLocalRotation(Quaternion::Euler(0, 0, -90));  // bends the top towards +X
    root->SetPosition({5, 0, 0});
    std::vector<Vector3> positions, normals;
    skin->Skin(positions, normals);
    EXPECT_EQ(positions[0], Vector3(5, 0, 0));
    EXPECT_EQ(positions[2], Vector3(6, 1, 0)) << "the top follows the upper bone";
    EXPECT_EQ(positions[1], Vector3(5, 1, 0)) << "the joint vertex is the blend of both";
    // Normals turn with the bone but do not take its shift of 5 along X.
    EXPECT_EQ(normals[2], Vector3(0, -1, 0));
    DrawList list;
    // Drawing and bounds have to work from the moved bones. In the mesh's rest pose every x is 0,
    // so (6, 1, 0) can come only from skinning.
    skin->CollectDraws(list, ViewInfo());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.vertices[2].position, Vector3(6, 1, 0)) << "drawn as skinned";
    EXPECT_TRUE(skin->bounds().Contains({6, 1, 0})) << "bounds cover the drawn pose";
}

// The top vertex hangs wholly on the destroyed bone. It falls back to the renderer's own
// transform, which stands at the origin, and so keeps its mesh position (0, 2, 0).
TEST_F(SkinningTest, MissingBonesKeepTheirVerticesWithTheRenderer) {
    Object::DestroyImmediate(upper->gameObject());
    std::vector<Vector3> positions, normals;
    skin->Skin(positions, normals);
    EXPECT_EQ(positions[2], Vector3(0, 2, 0));
}

class ParticleTest : public ComponentTest {
protected:
    // The object is inactive while the fields are set, because playOnAwake fires on activation and
    // the burst has to see these values. The fixed seed makes every system built here spray alike,
    // which the tests that compare two bursts rely on.
    ParticleSystem* MakeBurst(bool playOnAwake) {
        auto* object = GameObject::Create("Sparks", &scene);
        object->SetActive(false);
        auto* particles = object->AddComponent<ParticleSystem>();
        particles->playOnAwake = playOnAwake;
        particles->burstCount = 12;
        particles->startLifetime = 0.5f;
        particles->startSpeed = 4.0f;
        particles->spreadAngle = 10.0f;
        particles->randomSeed = 7;
        object->transform()->SetPosition({0, 1, 0});
        object->SetActive(true);
        return particles;
    }
};

TEST_F(ParticleTest, BurstFliesOutAlongForwardFallsAndEnds) {
    ParticleSystem* particles = MakeBurst(true);
    EXPECT_TRUE(particles->isPlaying()) << "plays on awake";
    ASSERT_EQ(particles->particleCount(), 12);
    // In 0.25 s at 4 m/s a particle covers 1 m. Even at the edge of the 10 degree cone that is
    // about 0.98 along Z and 0.17 to the side.
    particles->Simulate(0.25f);
    for (const auto& p : particles->particles()) {
        EXPECT_GT(p.position.z, 0.9f) << "the cone points along +Z";
        EXPECT_LT(p.velocity.y, 0.8f) << "gravity pulls down";
        EXPECT_LT(std::fabs(p.position.x), 0.3f);
    }
    // This brings the age to 0.55 s, past the lifetime of 0.5 s.
    particles->Simulate(0.3f);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->isPlaying());
}

// Drops thrown up and out come down, lie flat where they landed and soak away over settleTime;
// drag slows them in the air; each drop has its own size within the variation.
TEST_F(ParticleTest, DropsThatReachTheGroundLieThereAndFade) {
    // Not played on awake: MakeBurst has already activated the object, and the settings below must
    // be in place before the burst goes off.
    ParticleSystem* drops = MakeBurst(false);
    drops->collideWithGround = true;
    drops->startLifetime = 3.0f;
    drops->settleTime = 2.0f;
    drops->drag = 2.0f;
    drops->sizeVariation = 0.5f;
    drops->Play();
    drops->Simulate(0.01f);
    std::set<float> sizes;
    for (const auto& p : drops->particles()) {
        sizes.insert(p.size);
        // With a variation of 0.5 the sizes run from half the full size of 1 up to the full size.
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.0f);
    }
    EXPECT_GT(sizes.size(), 1u) << "drops of different sizes";
    for (int step = 0; step < 100; ++step)
        drops->Simulate(0.01f);  // a second: every drop has fallen the metre to the ground
    // The lifetime of 3 s is far from over after about one second, so a missing drop would have
    // been lost in flight or on landing.
    ASSERT_EQ(drops->particleCount(), 12) << "none dies in the air";
    for (const auto& p : drops->particles()) {
        EXPECT_TRUE(p.settled);
        EXPECT_NEAR(p.position.y, 0.0f, 0.01f) << "on the ground, not under it";
        EXPECT_EQ(p.velocity, Vector3::zero());
        // Thrown at 4 m/s from a metre up, without drag a drop would land 1.75 m away or more.
        EXPECT_LT(p.position.z, 1.5f) << "drag slows the flight";
    }
    Vector3 lying = drops->particles().front().position;
    // Each drop landed during the first second or so, and has therefore lain for less than the
    // settle time of 2 s even after this step.
    drops->Simulate(0.5f);
    EXPECT_EQ(drops->particles().front().position, lying) << "a settled drop stays put";
    // The two last steps alone add up to 2 s on the ground. With the time since landing, every
    // drop is past its settle time.
    drops->Simulate(1.5f);
    EXPECT_EQ(drops->particleCount(), 0) << "gone once soaked away";
}

TEST_F(ParticleTest, ABurstTakesTheScaleOfItsObjectWhenItIsEmitted) {
    ParticleSystem* full = MakeBurst(false);
    ParticleSystem* quarter = MakeBurst(false);
    // The parent's 0.5 times the object's own 0.5 gives the scale of 0.25 expected below. Scale
    // and position are set after the parenting, so whatever that does to them does not matter, and
    // both bursts start from (0, 1, 0).
    Transform* parent = GameObject::Create("Parent", &scene)->transform();
    parent->SetLocalScale({0.5f, 0.5f, 0.5f});
    quarter->transform()->SetParent(parent);
    quarter->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    quarter->transform()->SetPosition({0, 1, 0});
    full->Play();
    quarter->Play();
    full->Simulate(0.2f);
    quarter->Simulate(0.2f);
    ASSERT_EQ(quarter->particleCount(), full->particleCount());
    for (int i = 0; i < full->particleCount(); ++i) {
        const auto& big = full->particles()[static_cast<size_t>(i)];
        const auto& small = quarter->particles()[static_cast<size_t>(i)];
        // The same seed sprays the same directions: the quarter burst flies and falls a quarter as far.
        Vector3 bigFlight = big.position - Vector3(0, 1, 0);
        // The common starting point is taken off, so that only the distance flown is compared. The
        // start itself is not scaled.
        Vector3 smallFlight = small.position - Vector3(0, 1, 0);
        EXPECT_NEAR(smallFlight.x, bigFlight.x * 0.25f, 1e-5f);
        EXPECT_NEAR(smallFlight.y, bigFlight.y * 0.25f, 1e-5f);
        EXPECT_NEAR(smallFlight.z, bigFlight.z * 0.25f, 1e-5f);
        EXPECT_FLOAT_EQ(small.scale, 0.25f);
        EXPECT_FLOAT_EQ(big.scale, 1.0f);
    }
    // Scaling the object later leaves a burst in flight as it was emitted.
    quarter->transform()->SetLocalScale({4, 4, 4});
    quarter->Simulate(0.01f);
    EXPECT_FLOAT_EQ(quarter->particles()[0].scale, 0.25f);
}

TEST_F(ParticleTest, ABurstLeavesFromWhereItsObjectStandsAtItsFirstStep) {
    ParticleSystem* particles = MakeBurst(true);  // went off at (0, 1, 0) on awake
    particles->Simulate(0.1f);
    // A copy of the list, not a reference, so that it still holds the old positions after the
    // steps that follow.
    const auto stayed = particles->particles();
    // An effect instantiated, then placed: its burst follows it until the first step.
    particles->Play();
    particles->transform()->SetPosition({5, 0, 0});
    particles->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    // A step of no time still releases the burst but moves nothing, so each new particle must sit
    // exactly on the object.
    particles->Simulate(0.0f);
    // Play adds its 12 to the 12 still in flight. The older ones keep the front of the list, so
    // the new burst starts at index 12.
    ASSERT_EQ(particles->particleCount(), 24);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(particles->particles()[static_cast<size_t>(i)].position,
                  stayed[static_cast<size_t>(i)].position)
            << "an earlier burst in flight stays where it is";
        const auto& placed = particles->particles()[static_cast<size_t>(i) + 12];
        EXPECT_EQ(placed.position, Vector3(5, 0, 0));
        EXPECT_FLOAT_EQ(placed.scale, 0.5f);
    }
    // Once it has been stepped the burst is on its own.
    particles->transform()->SetPosition({-5, 0, 0});
    particles->Simulate(0.0f);
    EXPECT_EQ(particles->particles()[12].position, Vector3(5, 0, 0));
}

TEST_F(ParticleTest, PlayAndStopByHand) {
    ParticleSystem* particles = MakeBurst(false);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(particles->particleCount(), 0);
    particles->Play();
    EXPECT_TRUE(particles->isPlaying());
    // Stop removes the particles at once, with no step in between, and does not let them live out
    // their half second.
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(ParticleTest, DestroyStopActionRemovesTheEffectAtTheEndOfTheFrame) {
    ParticleSystem* particles = MakeBurst(true);
    particles->stopAction = ParticleStopAction::Destroy;
    // The reference turns false once its object is destroyed, so it can be tested after the flush,
    // when the plain particles pointer must no longer be used.
    Ref<GameObject> effect = particles->gameObject();
    // One second is past the half-second lifetime, so the burst ends in this step. That only
    // queues the object, and the flush below destroys it.
    particles->Simulate(1.0f);
    scene.FlushDestroyQueue();
    EXPECT_FALSE(effect);
}

// Both systems stand at the same spot with seed 7. Each has to draw from its own seed: with a
// common stream, the first would use up draws and the second would spray differently.
TEST_F(ParticleTest, SameSeedSameBurst) {
    ParticleSystem* a = MakeBurst(true);
    ParticleSystem* b = MakeBurst(true);
    a->Simulate(0.1f);
    b->Simulate(0.1f);
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position,
                  b->particles()[static_cast<size_t>(i)].position);
}
