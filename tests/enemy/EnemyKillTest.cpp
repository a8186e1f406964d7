/*
 * Checks what a blow does to an enemy: the killed look, the ragdoll, blood, camera shake, the
 * fling and its strength, a repeated kill, and the replay of a recorded blow. Most tests spawn an
 * enemy, pick a hit point relative to one of its bones and start the sequence with Kill. Effects
 * of the first step are checked at once, and later ones after FramesWith has advanced frames and
 * sequence together. Shakes are counted in the global impulse manager, so they are cleared
 * wherever an earlier one would spoil the count.
 */
#include <algorithm>

#include "EnemyFixture.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/render/MeshRenderer.h"

using engine::HumanBodyBones;
using engine::Material;
using engine::Rigidbody;

namespace {

// Looks at direct children alone and returns the first match, or null if there is none.
GameObject* ChildNamed(Transform* parent, const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->GetName() == name)
            return parent->GetChild(i)->gameObject();
    return nullptr;
}

// Each comparison adds 0 or 1. Names must match in full, including the "(Clone)" ending of
// instantiated objects.
int CountChildrenNamed(Transform* parent, const std::string& name) {
    int count = 0;
    for (int i = 0; i < parent->childCount(); ++i)
        count += parent->GetChild(i)->gameObject()->GetName() == name;
    return count;
}

class EnemyKillTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The manager is one shared instance that outlives a test, so leftover impulses would
        // otherwise be counted here.
        engine::ImpulseManager::instance().Clear();
    }
    // Opt-in: a test that expects a shake calls this before the kill, since the sequence finds its
    // source through the level data.
    engine::CinemachineImpulseSource* AddImpulseSource() {
        auto* source =
            GameObject::Create("Impulse", &scene)->AddComponent<engine::CinemachineImpulseSource>();
        data->level->impulseSource = source;
        return source;
    }
    // Compared by pointer in the tests, so a mesh has to carry this very resource and not a copy
    // of it.
    std::shared_ptr<Material> Killed() { return Resources::Load<Material>("Materials/EnemyKilled"); }
};

// No frame runs between Kill and the checks, so everything below must happen in the sequence's
// first step.
TEST_F(EnemyKillTest, FirstStepTurnsTheEnemyIntoAKilledRagdollWithBlood) {
    AddImpulseSource();
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    Frames(2);
    enemy->SetIk(*data);
    ASSERT_TRUE(enemy->weakPointUi()->gameObject()->activeSelf());
    Transform* hips = Bone(enemy, HumanBodyBones::Hips);
    // Moved 0.1 off the bone, so that blood placed at a bone instead of at the hit point fails the
    // distance check.
    Vector3 hit = Bone(enemy, HumanBodyBones::Spine)->position() + Vector3(0, 0, 0.1f);

    // Collected before the kill, so the blood added under the hips is not among the transforms
    // whose layer is checked.
    auto skeleton = enemy->animator()->GetComponentsInChildren<Transform>(true);
    auto routine = Kill(enemy, Blow(enemy, hit, {0, 0, 1}));

    EXPECT_TRUE(enemy->killed());
    EXPECT_TRUE(Logged("[Enemy.SetKilled]"));
    for (Transform* t : skeleton)
        EXPECT_EQ(t->gameObject()->layer(), data->level->constants.layerKilledEnemy) << t->GetName();
    EXPECT_FALSE(enemy->animator()->enabled());
    for (Rigidbody* body : Bodies(enemy))
        EXPECT_FALSE(body->isKinematic) << body->gameObject()->GetName();
    EXPECT_FALSE(enemy->GetComponentInChildren<EnemyAttackTrail>(true)->gameObject()->activeSelf());
    EXPECT_EQ(Part(enemy, "Body")->sharedMaterial(), Killed());
    EXPECT_NE(Part(enemy, "Gear")->sharedMaterial()->GetName().find("xbot@black"), std::string::npos)
        << "the gear keeps its own material";
    GameObject* blood = ChildNamed(hips, "Bloods_Red(Clone)");
    ASSERT_TRUE(blood) << "blood under the hips";
    EXPECT_LT(Vector3::Distance(blood->transform()->position(), hit), 1e-4f);
    EXPECT_FALSE(enemy->weakPointUi()->gameObject()->activeSelf());
    EXPECT_EQ(engine::ImpulseManager::instance().ActiveImpulseCount(), 1);
    EXPECT_TRUE(enemy->animator()->gameObject()->activeSelf()) << "switched off and on again";
}

TEST_F(EnemyKillTest, EveryPlainMeshTakesTheKilledLook) {
    Enemy* enemy = Spawn("Enemies/ShieldBearer", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    auto* shield = enemy->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->gameObject()->tag(), "EnemyShield");
    // The returned sequence is dropped, as the first step is enough to change the materials.
    Kill(enemy, Blow(enemy, Bone(enemy, HumanBodyBones::Hips)->position(), {0, 0, 1}));
    EXPECT_EQ(shield->sharedMaterial(), Killed());
    EXPECT_EQ(engine::ImpulseManager::instance().ActiveImpulseCount(), 0)
        << "no impulse source in this level";
}

TEST_F(EnemyKillTest, FlingForceIsCriticalOnlyCloserThanHalfAUnitToTheWeakPoint) {
    GameObject* bone = GameObject::Create("Head", &scene);
    bone->transform()->SetPosition({0, 1, 0});
    struct Case {
        Vector3 hit;
        float force;
    };
    // The weak point is at y = 1. A hit at 1.49 is 0.49 away and gives 8, while 1.5 and 0.5 are
    // exactly 0.5 away and give 5, so the limit itself is not critical. The last case is 2 units
    // off sideways at the same height.
    for (Case c : {Case{{0, 1, 0}, 8}, Case{{0, 1.49f, 0}, 8}, Case{{0, 1.5f, 0}, 5}, Case{{0, 0.5f, 0}, 5},
                   Case{{2, 1, 0}, 5}})
        EXPECT_EQ(Enemy::FlingForce(c.hit, bone->transform()), c.force) << c.hit.y << " " << c.hit.x;
    EXPECT_EQ(Enemy::FlingForce({0, 1, 0}, nullptr), 5.0f) << "without a weak point nothing is critical";
}

// One blow: how far to the side of the weak point it lands, and the speed the bodies should then
// have.
struct FlingCase {
    const char* name;
    float distanceFromWeakPoint;
    float speed;
};

// Adds the parameter to the kill fixture, so each case gets its own scene and a cleared impulse
// manager.
class EnemyFling : public EnemyKillTest, public ::testing::WithParamInterface<FlingCase> {};

// The third step sets every body flying along the blow, with one random spin for all.
TEST_P(EnemyFling, ThirdStepFlingsEveryBodyAlongTheBlow) {
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);  // weak point: the head
    ASSERT_TRUE(enemy);
    Frames(2);
    Vector3 head = Bone(enemy, HumanBodyBones::Head)->position();
    // Deliberately not of unit length, and tripled in the blow below, so the speed comes out right
    // only if the direction is normalized. Its length is about 1.118, so at speed 8 the expected
    // velocity is about (2.15, 2.86, 7.16).
    Vector3 direction = Vector3(0.3f, 0.4f, 1.0f);
    auto routine =
        Kill(enemy, Blow(enemy, head + Vector3(GetParam().distanceFromWeakPoint, 0, 0), direction * 3));
    // Step two. Kill took step one, so the fling is still one frame away.
    FramesWith(*routine, 1);
    for (Rigidbody* body : Bodies(enemy))
        ASSERT_LT(body->velocity().magnitude(), 1.0f) << "not flung before the third step";
    FramesWith(*routine, 1);

    Vector3 expected = direction.normalized() * GetParam().speed;
    // The spin is random, so the first body's value serves as the reference: it is checked for
    // range here, and the other bodies are compared with it below.
    Vector3 spin = Bodies(enemy).front()->angularVelocity();
    for (float axis : {spin.x, spin.y, spin.z}) {
        EXPECT_EQ(axis, std::round(axis)) << "whole numbers";
        EXPECT_GE(axis, -20.0f);
        EXPECT_LE(axis, 19.0f);
    }
    for (Rigidbody* body : Bodies(enemy)) {
        SCOPED_TRACE(body->gameObject()->GetName());
        EXPECT_LT(Vector3::Distance(body->velocity(), expected), 1e-3f);
        EXPECT_LT(Vector3::Distance(body->angularVelocity(), spin), 1e-3f);
    }
    // The push goes on for a tenth of a second of game time, then the ragdoll is on its own.
    FramesWith(*routine, 10);
    // Ten frames of 1/60 s are about 0.167 s, past the tenth of a second, so the sequence has
    // nothing left to run.
    EXPECT_FALSE(routine->MoveNext()) << "the sequence has finished";
}

// Distances 0 and 0.3 fall inside the half-unit limit and expect 8; 0.9 falls outside and expects
// 5.
INSTANTIATE_TEST_SUITE_P(Blows, EnemyFling,
                         ::testing::Values(FlingCase{"OnTheWeakPoint", 0.0f, 8.0f},
                                           FlingCase{"NearTheWeakPoint", 0.3f, 8.0f},
                                           FlingCase{"AwayFromTheWeakPoint", 0.9f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A blow on the weak point throws a second, bigger spray with sparks and shakes the camera harder;
// one away from it throws the plain spray alone.
TEST_F(EnemyKillTest, ACriticalBlowHasItsOwnBurstAndAStrongerShake) {
    AddImpulseSource();
    struct Case {
        const char* name;
        float fromWeakPoint;
        bool critical;
    };
    // One shake strength per case in loop order: index 0 is the plain blow, index 1 the critical
    // one.
    std::vector<float> shakes;
    for (Case c : {Case{"plain", 0.9f, false}, Case{"critical", 0.0f, true}}) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's impulse, so the single one found below belongs to this blow.
        engine::ImpulseManager::instance().Clear();
        Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);  // weak point: the head
        ASSERT_TRUE(enemy);
        Frames(2);
        Vector3 hit = Bone(enemy, HumanBodyBones::Head)->position() + Vector3(c.fromWeakPoint, 0, 0);
        Kill(enemy, Blow(enemy, hit, {0, 0, 1}));
        // Effects are counted under this enemy's own hips, so those of the enemy from the previous
        // case do not mix in.
        Transform* hips = Bone(enemy, HumanBodyBones::Hips);
        EXPECT_EQ(CountChildrenNamed(hips, "Bloods_Red(Clone)"), 1);
        EXPECT_EQ(CountChildrenNamed(hips, "Bloods_Critical(Clone)"), c.critical ? 1 : 0);
        EXPECT_EQ(CountChildrenNamed(hips, "SparksHit(Clone)"), c.critical ? 1 : 0);
        ASSERT_EQ(engine::ImpulseManager::instance().impulses().size(), 1u);
        shakes.push_back(engine::ImpulseManager::instance().impulses().front().velocity.magnitude());
    }
    EXPECT_GT(shakes[1], shakes[0] * 2.0f);
}

TEST_F(EnemyKillTest, ASecondKillChangesNothingAndEndsAtOnce) {
    AddImpulseSource();
    Enemy* enemy = Spawn("Enemies/Grunt", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    Frames(1);
    Vector3 hit = Bone(enemy, HumanBodyBones::Hips)->position();
    auto first = Kill(enemy, Blow(enemy, hit, {0, 0, 1}));
    // 20 frames are about 0.33 s, enough for the first sequence to fling the bodies and finish, so
    // it cannot disturb the values sampled next.
    FramesWith(*first, 20);
    // Sampled rather than assumed, because an impulse may have run out during those frames.
    int impulses = engine::ImpulseManager::instance().ActiveImpulseCount();
    std::vector<Vector3> velocities;
    for (Rigidbody* body : Bodies(enemy))
        velocities.push_back(body->velocity());

    // Built by hand instead of through Kill, because the result of the very first MoveNext is what
    // matters. The blow points along x instead of z, so a second fling would show in the
    // velocities.
    ManualCoroutine second(enemy->CoDamage(*data, Blow(enemy, hit, {1, 0, 0})), false);
    EXPECT_FALSE(second.MoveNext()) << "finishes on its first step";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Enemy.SetKilled]"), 1);
    EXPECT_EQ(CountChildrenNamed(Bone(enemy, HumanBodyBones::Hips), "Bloods_Red(Clone)"), 1);
    EXPECT_EQ(engine::ImpulseManager::instance().ActiveImpulseCount(), impulses);
    // No frame has run since the velocities were stored, so they must match exactly.
    auto bodies = Bodies(enemy);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i]->velocity(), velocities[i]) << bodies[i]->gameObject()->GetName();
}

TEST_F(EnemyKillTest, StrikingThePlayerSoundsTheKickAndHidesTheMarker) {
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    // SetIk shows the marker first, so its disappearance below is the work of Attack.
    enemy->SetIk(*data);
    EXPECT_TRUE(enemy->weakPointUi()->gameObject()->activeSelf());
    enemy->Attack(*data);
    EXPECT_FALSE(enemy->weakPointUi()->gameObject()->activeSelf());
    EXPECT_FALSE(enemy->killed());
}

TEST_F(EnemyKillTest, ReplayRestoresTheLookAndTheRecordedBlowKillsItAgainWithoutPhysics) {
    AddImpulseSource();
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    auto body = Part(enemy, "Body");
    // Taken before the kill, as the reference for the look that Replay has to bring back.
    std::shared_ptr<Material> alive = body->sharedMaterial();
    Frames(1);
    enemy->ManualLateUpdate(*data);
    Vector3 hit = Bone(enemy, HumanBodyBones::Hips)->position();
    auto routine = Kill(enemy, Blow(enemy, hit, {0, 0, 1}));
    FramesWith(*routine, 10);
    for (int i = 0; i < 10; ++i)
        enemy->ManualLateUpdate(*data);
    ASSERT_EQ(body->sharedMaterial(), Killed());

    // From here on no frames are run, so the checks see just what Replay and ReplayDamage do
    // within their calls.
    enemy->Replay(*data);
    EXPECT_EQ(body->sharedMaterial(), alive) << "the material taken at set-up";
    EXPECT_FALSE(enemy->animator()->enabled());
    for (const auto& recorder : enemy->_recorders)
        EXPECT_TRUE(recorder->playing());
    for (Rigidbody* part : Bodies(enemy))
        EXPECT_TRUE(part->isKinematic) << part->GetName() << ": the recorders alone pose it";

    // Drops the live kill's impulse, so the one counted below comes from the replayed blow.
    engine::ImpulseManager::instance().Clear();
    // The flags as Replay left them. ReplayDamage must not change them, or physics would start
    // moving bodies that the recorders are posing.
    std::vector<bool> kinematic;
    for (Rigidbody* part : Bodies(enemy))
        kinematic.push_back(part->isKinematic);
    enemy->ReplayDamage(*data, Blow(enemy, hit, {0, 0, 1}));
    EXPECT_EQ(body->sharedMaterial(), Killed());
    // Two sprays: the one from the live kill is still under the hips, and the replayed blow adds
    // its own.
    EXPECT_EQ(CountChildrenNamed(Bone(enemy, HumanBodyBones::Hips), "Bloods_Red(Clone)"), 2);
    EXPECT_EQ(engine::ImpulseManager::instance().ActiveImpulseCount(), 1);
    EXPECT_TRUE(enemy->killed());
    auto bodies = Bodies(enemy);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i]->isKinematic, kinematic[i]);
}

}  // namespace
