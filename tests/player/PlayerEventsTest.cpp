// The fighter's body touching enemies, on the real template with real trigger contacts: which
// contacts become attack, damage or shield records; the blow with the held limb; the trails.
#include "FighterFixture.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "state/ManualCoroutine.h"

using engine::HumanBodyBones;

namespace {

// Starts a level with two enemies 5 units in front of the fighter and opens posing. Tests then
// bring about contacts by placing parts at the fighter's bones, run a few frames and read the
// records in data->level.
class PlayerEventsTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        player->StartLevel(*data);
        for (const char* name : {"Enemy0", "Enemy1"}) {
            GameObject* object = GameObject::Create(name, &scene);
            object->transform()->SetParent(level->transform());
            object->transform()->SetPosition({0, 0, 5});
            // Pushed in the order of creation, so an enemy's index in the list is the number in
            // its name; enemyIndex is checked against that.
            data->level->enemies.push_back(object->AddComponent<Enemy>());
        }
        Frames(2);
        OpenPosing();
    }

    // A part of an enemy the size of a fist, centred on a bone's collider: a kinematic body, as
    // enemies' parts are, with a solid box.
    engine::BoxCollider* Touch(Enemy* enemy, const std::string& tag, HumanBodyBones bone) {
        GameObject* part = GameObject::Create("Part", &scene);
        // The parent is what ties a part to its enemy: a part under no enemy gives a blow without
        // one. SetPosition below works in the world, so the part lands on the bone although its
        // enemy stands elsewhere.
        part->transform()->SetParent(enemy->transform());
        // The tag decides which record a contact gives, and a contact is told only when it begins,
        // so the tag has to be there before a frame runs.
        part->SetTag(tag);
        part->transform()->SetPosition(Bone(bone)->GetComponent<engine::Collider>()->bounds().center);
        part->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* box = part->AddComponent<engine::BoxCollider>();
        box->size = {0.04f, 0.04f, 0.04f};
        return box;
    }
    size_t Records() const {
        return data->level->attacks.size() + data->level->damages.size() + data->level->shields.size();
    }
};

// AttackRunning and ShieldRunning keep setIk on, as in Posing, so that only the attack or the
// shield flag can be what stops the contact.
enum class Phase { Posing, NotPosing, AttackRunning, ShieldRunning };
enum class Record { None, Attack, Damage, Shield };

struct ContactCase {
    const char* name;
    const char* tag;
    HumanBodyBones bone;
    Phase phase;
    Record expected;
};

// Foot and shin show that not every collider of a leg strikes, while an attack hurts on foot and
// chest alike. The last four rows repeat a tag and a bone that do give a record while posing, so
// their None comes from the phase alone.
const ContactCase kContacts[] = {
    {"EnemyOnTheFootIsABlowOfTheLeg", "Enemy", HumanBodyBones::LeftFoot, Phase::Posing, Record::Attack},
    {"EnemyOnTheShinIsNothing", "Enemy", HumanBodyBones::LeftLowerLeg, Phase::Posing, Record::None},
    {"AttackOnTheFootIsDamage", "EnemyAttack", HumanBodyBones::LeftFoot, Phase::Posing, Record::Damage},
    {"AttackOnTheChestIsDamage", "EnemyAttack", HumanBodyBones::Chest, Phase::Posing, Record::Damage},
    {"ShieldOnTheHandIsAShieldHit", "EnemyShield", HumanBodyBones::RightHand, Phase::Posing, Record::Shield},
    {"UntaggedPartIsNothing", "Untagged", HumanBodyBones::LeftFoot, Phase::Posing, Record::None},
    {"NothingOutsidePosing", "Enemy", HumanBodyBones::LeftFoot, Phase::NotPosing, Record::None},
    {"NoDamageOutsidePosing", "EnemyAttack", HumanBodyBones::Chest, Phase::NotPosing, Record::None},
    {"NothingDuringAnAttack", "EnemyAttack", HumanBodyBones::LeftFoot, Phase::AttackRunning, Record::None},
    {"NothingDuringAShieldHit", "Enemy", HumanBodyBones::LeftFoot, Phase::ShieldRunning, Record::None},
};

class ContactTest : public PlayerEventsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, ContactGivesItsRecordOnlyWhilePosing) {
    const ContactCase& c = GetParam();
    LevelProcess& process = data->level->process;
    // The flags are set before the part exists, since a contact is judged when it begins and a
    // later change would come too late.
    process.setIk = c.phase != Phase::NotPosing;
    process.attack = c.phase == Phase::AttackRunning;
    process.shield = c.phase == Phase::ShieldRunning;
    // The second enemy, so an enemyIndex left at 0 would not pass.
    Enemy* enemy = data->level->enemies[1].get();
    engine::BoxCollider* part = Touch(enemy, c.tag, c.bone);
    // The part stays in place for all three frames, so a count of exactly 1 also shows that a
    // lasting contact is not recorded again.
    Frames(3);

    const LevelData& level = *data->level;
    EXPECT_EQ(level.attacks.size(), c.expected == Record::Attack ? 1u : 0u);
    EXPECT_EQ(level.damages.size(), c.expected == Record::Damage ? 1u : 0u);
    EXPECT_EQ(level.shields.size(), c.expected == Record::Shield ? 1u : 0u);
    // Measured from the fighter's root, not from the bone that touched.
    Vector3 hitPosition = part->ClosestPointOnBounds(fighter->transform()->position());
    if (!level.attacks.empty()) {
        const AttackData& attack = *level.attacks[0];
        ASSERT_TRUE(attack.ikCollider);
        // The one row that expects an attack uses the left foot, so the limb is fixed here. A new
        // row with a blow of another limb would need its own expected type.
        EXPECT_EQ(attack.ikCollider->ikType, PlayerIkType::LeftLeg);
        EXPECT_EQ(attack.enemyIndex, 1);
        EXPECT_EQ(attack.enemy.get(), enemy);
        EXPECT_EQ(attack.hitPosition, hitPosition);
    }
    if (!level.damages.empty()) {
        EXPECT_EQ(level.damages[0]->enemy.get(), enemy);
        EXPECT_EQ(level.damages[0]->hitPosition, hitPosition);
    }
    if (!level.shields.empty()) {
        EXPECT_EQ(level.shields[0]->enemy.get(), enemy);
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactTest, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

// A contact is told once, when it begins: a limb already inside a shield that then reaches the
// body behind it is blocked when it is the limb being dragged, and is only a touch otherwise.
struct ThroughShieldCase {
    const char* name;
    bool held;
    Record expected;
};

class ThroughShieldTest : public PlayerEventsTest, public ::testing::WithParamInterface<ThroughShieldCase> {};

TEST_P(ThroughShieldTest, TheBodyBehindAShieldTheLimbIsInside) {
    Enemy* enemy = data->level->enemies[1].get();
    data->level->targetEnemy = enemy;
    if (GetParam().held)
        Press(PlayerIkType::RightHand);
    // This part is never moved away, so the hand is still inside the shield when the body's part
    // appears.
    Touch(enemy, "EnemyShield", HumanBodyBones::RightHand);
    Frames(2);
    ASSERT_EQ(data->level->shields.size(), 1u) << "the shield's own contact";
    // Emptied so that the counts below come from the second contact alone; the shield's own
    // contact goes on and is not told again.
    data->level->shields.clear();
    Touch(enemy, "Enemy", HumanBodyBones::RightHand);
    Frames(2);
    const LevelData& level = *data->level;
    // Both counts are checked for both cases: a blocked fist gives a shield record instead of an
    // attack, not in addition to one.
    EXPECT_EQ(level.shields.size(), GetParam().expected == Record::Shield ? 1u : 0u);
    EXPECT_EQ(level.attacks.size(), GetParam().expected == Record::Attack ? 1u : 0u);
    if (!level.shields.empty()) {
        EXPECT_EQ(level.shields[0]->enemy.get(), enemy);
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, ThroughShieldTest,
                         ::testing::Values(ThroughShieldCase{"HeldFistIsBlocked", true, Record::Shield},
                                           ThroughShieldCase{"IdleFistOnlyTouches", false, Record::Attack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerEventsTest, PartOfNoEnemyGivesABlowWithoutAnEnemy) {
    GameObject* loose = GameObject::Create("Loose", &scene);
    // The tag alone makes the blow. With no enemy above the part the record has a null enemy and
    // index -1, so code that uses an attack has to allow for both.
    loose->SetTag("Enemy");
    loose->transform()->SetPosition(
        Bone(HumanBodyBones::RightFoot)->GetComponent<engine::Collider>()->bounds().center);
    loose->AddComponent<engine::Rigidbody>()->isKinematic = true;
    loose->AddComponent<engine::BoxCollider>()->size = {0.04f, 0.04f, 0.04f};
    Frames(2);
    ASSERT_EQ(data->level->attacks.size(), 1u);
    EXPECT_FALSE(data->level->attacks[0]->enemy);
    EXPECT_EQ(data->level->attacks[0]->enemyIndex, -1);
}

TEST_F(PlayerEventsTest, BlowPushesOnlyTheHeldLimbsTargetUntilTheAttackEnds) {
    Press(PlayerIkType::LeftLeg);
    // Only the direction is filled in: the limb to push comes from the press above, not from the
    // record.
    AttackData attack;
    attack.hitDirection = {0, 0, 1};
    player->Attack(*data, attack);

    // Checked before a frame runs, so it is Attack itself that hides the button and the handles.
    EXPECT_FALSE(player->ikUiButton()->gameObject()->activeSelf());
    for (const auto& ui : player->iKUis())
        EXPECT_FALSE(ui->gameObject()->activeSelf());
    PlayerIkTransform* kicked = Target(PlayerIkType::LeftLeg);
    // The struck limb's sphere is on only for the length of the blow; OnEndAttack turns it off
    // again.
    EXPECT_TRUE(kicked->sphereCollider()->enabled());
    EXPECT_FALSE(Target(PlayerIkType::RightLeg)->sphereCollider()->enabled());
    Vector3 start = kicked->transform()->position();
    Vector3 other = Target(PlayerIkType::RightLeg)->transform()->position();
    // The push shows in the body's speed and place only once a frame has stepped the physics.
    Frames(1);
    EXPECT_GT(kicked->rigidbody()->velocity().z, 20.0f) << "50 units of push on a body of 1";
    EXPECT_GT(kicked->transform()->position().z, start.z + 0.2f);
    EXPECT_LT(Vector3::Distance(Target(PlayerIkType::RightLeg)->transform()->position(), other), 1e-3f);
    // A target that followed its bone would be drawn back from where the push sends it.
    EXPECT_FALSE(kicked->followBone());

    player->OnEndAttack(*data);
    EXPECT_FALSE(kicked->sphereCollider()->enabled());
    for (const auto& target : player->ikTransforms())
        EXPECT_TRUE(target->followBone());
}

TEST_F(PlayerEventsTest, BlowOfATargetWithoutASphereStillPushesIt) {
    // Only the sphere goes; the rigidbody that takes the push stays. Attack therefore has to allow
    // for a null sphereCollider.
    Object::DestroyImmediate(Target(PlayerIkType::RightHand)->sphereCollider());
    Press(PlayerIkType::RightHand);
    AttackData attack;
    attack.hitDirection = {1, 0, 0};
    player->Attack(*data, attack);
    Frames(1);
    EXPECT_GT(Target(PlayerIkType::RightHand)->rigidbody()->velocity().x, 20.0f);
}

TEST_F(PlayerEventsTest, OneTrailPerTargetThatFadesAfterTheRelease) {
    // SetTrail makes nothing while this is off, as the last test in the fixture shows.
    data->user->testIkTrail = true;
    PlayerIkTransform* target = Target(PlayerIkType::LeftHand);
    player->SetTrail(*data, PlayerIkType::LeftHand, true);
    engine::TrailRenderer* trail = target->trailRenderer();
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->transform()->parent(), target->transform());
    EXPECT_TRUE(trail->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Target(PlayerIkType::RightHand)->trailRenderer());
    // Asking again while the trail is there keeps it: the same pointer and still a single child.
    player->SetTrail(*data, PlayerIkType::LeftHand, true);
    EXPECT_EQ(target->trailRenderer(), trail);
    EXPECT_EQ(target->transform()->childCount(), 1);

    // Kept so that the change of parent below can be shown not to move the trail: it stays where
    // the limb let go.
    Vector3 at = trail->transform()->position();
    player->SetTrail(*data, PlayerIkType::All, false);
    EXPECT_EQ(trail->transform()->parent(), level->transform()) << "left behind in the level";
    EXPECT_LT(Vector3::Distance(trail->transform()->position(), at), 1e-5f);
    ASSERT_EQ(data->level->coroutines.size(), 1u) << "only the target with a trail fades one";
    float startAlpha = trail->startColor.a;
    EXPECT_GT(startAlpha, 0.0f);
    // The fade is stepped by hand, one MoveNext before each frame; the bound of 70 stops the loop
    // if the fade never ends.
    for (int frame = 0; frame < 70 && data->level->coroutines[0]->MoveNext(); ++frame) {
        Frames(1);
        // Compared with the alpha at the release, not with the frame before: the trail must never
        // be brighter than it was then.
        EXPECT_LE(trail->startColor.a, startAlpha);
    }
    EXPECT_EQ(trail->startColor.a, 0.0f);
    EXPECT_EQ(trail->endColor.a, 0.0f);

    // A later press finds the faded trail and makes none.
    player->SetTrail(*data, PlayerIkType::LeftHand, true);
    EXPECT_EQ(target->trailRenderer(), trail);
    // The target still refers to its trail, but the trail remains a child of the level and does
    // not come back under the target.
    EXPECT_EQ(target->transform()->childCount(), 0);
}

TEST_F(PlayerEventsTest, NoTrailsUnlessTheyAreTested) {
    data->user->testIkTrail = false;
    player->SetTrail(*data, PlayerIkType::LeftHand, true);
    player->SetTrail(*data, PlayerIkType::All, false);
    for (const auto& target : player->ikTransforms())
        EXPECT_FALSE(target->trailRenderer());
    // With the setting off, releasing all limbs starts no fade either.
    EXPECT_TRUE(data->level->coroutines.empty());
}

}  // namespace
