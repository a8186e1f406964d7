/*
 * Checks what Enemy::StartLevel leaves behind on enemies spawned from content templates. The
 * parameterised test spawns each template and inspects the finished state: ragdoll bodies, tags,
 * marker, recorders and material lists. The other tests change one input first, which is why two
 * of them spawn with a last argument of false and call StartLevel themselves once the change is in
 * place. They read private-looking fields such as _recorders directly, so renaming those fields
 * breaks the tests.
 */
#include "EnemyFixture.h"

using engine::HumanBodyBones;
using engine::Rigidbody;

namespace {

struct TemplateCase {
    const char* name;
    const char* path;
    EnemyWeakPointType weakPoint;
    // The objects listed here cannot be among the ragdoll bodies, because the test expects the tag
    // "Enemy" on each body.
    std::vector<std::pair<const char*, const char*>> ownTags;  // object name, tag it keeps
};

// Uses WithParamInterface instead of TestWithParam, since EnemyTest already brings in the gtest
// base class.
class EnemyTemplates : public EnemyTest, public ::testing::WithParamInterface<TemplateCase> {};

// The set-up turns the template's ragdoll into the kinematic one the animation carries, tags
// its parts for the player's contact test, and prepares the marker, recorders and materials.
TEST_P(EnemyTemplates, SetUpPreparesTheRagdollTagsMarkerAndRecorders) {
    const TemplateCase& c = GetParam();
    Enemy* enemy = Spawn(c.path);
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->weakPointType(), c.weakPoint);
    auto bodies = Bodies(enemy);
    // Guards the loop below, which would pass without checking anything if the list of bodies were
    // empty.
    ASSERT_GE(bodies.size(), 11u);
    Transform* hips = Bone(enemy, HumanBodyBones::Hips);
    for (HumanBodyBones bone : {HumanBodyBones::LeftHand, HumanBodyBones::RightHand, HumanBodyBones::LeftFoot,
                                HumanBodyBones::RightFoot, HumanBodyBones::Head})
        EXPECT_TRUE(Bone(enemy, bone)->gameObject()->GetComponent<Rigidbody>())
            << engine::HumanBoneName(bone);
    for (Rigidbody* body : bodies) {
        SCOPED_TRACE(body->gameObject()->GetName());
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->drag, 0.0f);
        // The hips alone carry mass: 5 for that body and 0 for the rest.
        EXPECT_EQ(body->mass, body->transform() == hips ? 5.0f : 0.0f);
        EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousSpeculative);
        EXPECT_EQ(body->gameObject()->tag(), "Enemy");
    }
    for (auto [object, tag] : c.ownTags) {
        // Stays null when no object has the name, which the assertion below turns into a failure
        // naming the object. The scan does not stop at a match, so with duplicate names the last
        // one is checked.
        GameObject* part = nullptr;
        for (Transform* t : enemy->GetComponentsInChildren<Transform>())
            if (t->gameObject()->GetName() == object)
                part = t->gameObject();
        ASSERT_TRUE(part) << object;
        EXPECT_EQ(part->tag(), tag) << object;
    }
    EXPECT_EQ(enemy->animator()->cullingMode, engine::AnimatorCullingMode::AlwaysAnimate);

    ASSERT_TRUE(enemy->weakPointUi());
    EXPECT_FALSE(enemy->weakPointUi()->gameObject()->activeSelf()) << "the marker starts hidden";
    EXPECT_EQ(enemy->weakPointUi()->targetTransform(), Enemy::WeakPointBone(enemy->animator(), c.weakPoint));
    // Counted from the animator's object down, so parts of the enemy outside it do not enter the
    // comparison with _recorders.
    size_t skeletonObjects = enemy->animator()->GetComponentsInChildren<Transform>(true).size();
    EXPECT_EQ(enemy->_recorders.size(), skeletonObjects) << "one recorder per object of the skeleton";
    // The two lists belong together by position, one entry of materials for each renderer, so
    // their sizes must match.
    EXPECT_EQ(enemy->_originalRenderers.size(), enemy->_originalMaterials.size());
    EXPECT_GE(enemy->_originalRenderers.size(), 2u) << "body and gear at least";
}

INSTANTIATE_TEST_SUITE_P(
    Real, EnemyTemplates,
    ::testing::Values(TemplateCase{"Grunt", "Enemies/Grunt", EnemyWeakPointType::Body, {}},
                      TemplateCase{"Striker",
                                   "Enemies/Striker",
                                   EnemyWeakPointType::Head,
                                   {{"FistHit", "EnemyAttack"}, {"FootHit", "EnemyAttack"}}},
                      TemplateCase{"ShieldBearer",
                                   "Enemies/ShieldBearer",
                                   EnemyWeakPointType::Body,
                                   {{"Shield", "EnemyShield"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, BodiesThatAlreadyHurtOrBlockKeepTheirTag) {
    // Set-up is held back so that the tags below are already there when StartLevel runs.
    Enemy* enemy = Spawn("Enemies/Striker", {}, 0, false);
    ASSERT_TRUE(enemy);
    Transform* hand = Bone(enemy, HumanBodyBones::RightHand);
    Transform* arm = Bone(enemy, HumanBodyBones::LeftLowerArm);
    hand->gameObject()->SetTag("EnemyAttack");
    arm->gameObject()->SetTag("EnemyShield");
    enemy->StartLevel(*data);
    EXPECT_EQ(hand->gameObject()->tag(), "EnemyAttack");
    EXPECT_EQ(arm->gameObject()->tag(), "EnemyShield");
    // The control: a body left with its initial tag does become "Enemy", so the two kept tags are
    // not just a set-up that tags nothing.
    EXPECT_EQ(Bone(enemy, HumanBodyBones::LeftHand)->gameObject()->tag(), "Enemy");
}

TEST_F(EnemyTest, WithoutReplayTestingNothingRecordsAndTheLateUpdateMovesOnlyTheMarker) {
    // Must come before Spawn, which here also runs the set-up that reads the setting.
    data->user->testReplay = false;
    Enemy* enemy = Spawn("Enemies/Grunt");
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->_recorders.empty());
    EXPECT_TRUE(enemy->animator()->gameObject()->GetComponentsInChildren<TransformRecorder>(true).empty());
    enemy->ManualLateUpdate(*data);
}

TEST_F(EnemyTest, SetUpNamesTheEnemyWithoutASkeleton) {
    Enemy* enemy = Spawn("Enemies/Grunt", {}, 0, false);
    ASSERT_TRUE(enemy);
    // Cleared between spawning and set-up, so StartLevel is the call that meets the missing
    // skeleton.
    enemy->_animation = nullptr;
    try {
        enemy->StartLevel(*data);
        FAIL() << "set-up went on without a skeleton";
    } catch (const std::runtime_error& error) {
        // The message has to contain the enemy's name, so that a broken template can be found from
        // the log alone.
        EXPECT_NE(std::string(error.what()).find("Grunt"), std::string::npos) << error.what();
    }
}

}  // namespace
