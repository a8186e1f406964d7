// The first level played headless through the real main scene: the set-IK phases, the blow of a
// dragged limb, the enemy's strike without input, and the choice of one event per frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/timeline/PlayableDirector.h"
#include "player/Player.h"
#include "player/PlayerIkCollider.h"
#include "player/PlayerIkUi.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {

constexpr float kFreeze = 1.0f / 1200.0f;

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

bool HandleShown(LevelSession& session, PlayerIkType type) {
    return session.Handle(type)->gameObject()->activeInHierarchy();
}

// The limb collider of a body part, as the player's hit volumes report it.
PlayerIkCollider* LimbCollider(LevelSession& session, PlayerIkType type) {
    for (const Ref<PlayerIkCollider>& collider : session.data().level->player->ikColliders())
        if (collider && collider->ikType == type)
            return collider.get();
    return nullptr;
}

// Follows a set-IK phase's slow-down from the frame after it opened: a cubic ease on game time
// from the phase's starting time scale into the freeze, over the enemy's slowFrame 60ths of a
// second. Stops early if the enemy's strike ends the phase.
void ExpectTheEaseIntoTheFreeze(LevelSession& session, Enemy& target) {
    LevelData& level = *session.data().level;
    ASSERT_GT(target.slowFrame(), 0.0f);
    float duration = target.slowFrame() / 60.0f;
    float from = Time::timeScale;
    // The slow-down starts in the next frame and, like every new sequence, steps twice in it.
    session.Frame();
    float elapsed = 2.0f * Time::deltaTime, previous = Time::timeScale;
    while (elapsed < duration && level.loop() && !level.process.damage) {
        session.Frame();
        elapsed += Time::deltaTime;
        float p = std::min(elapsed / duration, 1.0f);
        EXPECT_NEAR(Time::timeScale, from + (kFreeze - from) * p * p * p, 1e-4f) << "at " << elapsed << " s";
        EXPECT_LE(Time::timeScale, previous);
        previous = Time::timeScale;
    }
}

TEST(LevelPlay, TheTimelineHoldsAtEachSetIkMarkAndTimeEasesIntoTheFreeze) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    LevelData& level = *session.data().level;
    EXPECT_FLOAT_EQ(static_cast<float>(level.playableDirector->time()), level.setIkTimes[0])
        << "the timeline stopped exactly on the mark";
    Enemy& striker = session.TargetEnemy();
    EXPECT_EQ(&striker, level.enemies[0].get());
    EXPECT_FLOAT_EQ(Time::timeScale, std::max(striker.slow(), kFreeze))
        << "the phase starts at the enemy's slow";
    for (PlayerIkType limb :
         {PlayerIkType::LeftHand, PlayerIkType::RightHand, PlayerIkType::LeftLeg, PlayerIkType::RightLeg})
        EXPECT_TRUE(HandleShown(session, limb)) << static_cast<int>(limb);
    for (PlayerIkType part : {PlayerIkType::Head, PlayerIkType::Body})
        if (session.Handle(part)) {
            EXPECT_FALSE(HandleShown(session, part)) << static_cast<int>(part);
        }
    // The striker's punch is under way: its slow-down is cut short by the blow below.
    session.RunUntil([] { return false; }, 20);
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/level-set-ik.png");
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] Striker"));
    session.PointerUp(session.pointer());
    ASSERT_TRUE(session.RunUntil([&] { return !level.process.attack; }, 600));

    // The shield bearer does not strike, so its phase eases all the way into the freeze.
    ASSERT_TRUE(WaitForSetIk(session));
    EXPECT_FLOAT_EQ(static_cast<float>(level.playableDirector->time()), level.setIkTimes[1]);
    Enemy& bearer = session.TargetEnemy();
    EXPECT_EQ(&bearer, level.enemies[1].get());
    ExpectTheEaseIntoTheFreeze(session, bearer);
    EXPECT_NEAR(Time::timeScale, kFreeze, 1e-8f);
    EXPECT_NEAR(Time::fixedDeltaTime, kFreeze * 0.02f, 1e-10f) << "the physics step follows";
    EXPECT_EQ(session.Count("[Level.CoSetIk]"), 2) << "one phase per mark";
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelPlay, DraggingTheRightHandOntoTheTargetLandsOneBlow) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    LevelData& level = *session.data().level;
    Enemy& target = session.TargetEnemy();
    auto frames = DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] " + target.GetName());
    ASSERT_TRUE(frames) << "the dragged hand never reached " << target.GetName();
    EXPECT_TRUE(level.pointerDown);
    EXPECT_FALSE(target.killed()) << "the blow is decided in the next frame";
    session.Frame();
    EXPECT_TRUE(target.killed());
    EXPECT_TRUE(level.process.attack);
    EXPECT_EQ(level.targetEnemyIndex, 1);
    EXPECT_EQ(session.data().game->system->strongVibrations(), 1);
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelPlay, WithoutInputTheEnemysStrikeHitsThePlayer) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    ASSERT_TRUE(session.RunUntilLogged("[Level.CoDamage]", 1800)) << "the strike never reached the player";
    LevelData& level = *session.data().level;
    EXPECT_TRUE(level.process.damage);
    EXPECT_FALSE(session.Logged("[Level.Attack] " + session.TargetEnemy().GetName()));
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelPlay, ALimbDraggedOntoTheShieldLetsGoAndThePhaseStaysOpen) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(LandBlow(session));
    ASSERT_TRUE(WaitForSetIk(session));
    LevelData& level = *session.data().level;
    ASSERT_EQ(session.TargetEnemy().GetName(), "ShieldBearer");
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/level-shield-phase.png");
    // The shield is raised before the chest.
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.CoShield]"));
    EXPECT_FALSE(level.pointerDown) << "the shield lets go of the handle";
    EXPECT_TRUE(level.process.shield);
    session.PointerUp(session.pointer());
    // 0.2 s + 0.2 s of real time, then the phase goes on.
    auto frames = session.RunUntil([&] { return !level.process.shield; }, 60);
    ASSERT_TRUE(frames);
    EXPECT_NEAR(*frames, 24, 2);
    EXPECT_TRUE(level.process.setIk);
    EXPECT_TRUE(level.process.eventEnabled());
    EXPECT_FALSE(session.TargetEnemy().killed());
    EXPECT_TRUE(HandleShown(session, PlayerIkType::RightLeg)) << "the handles are back for the next try";
    EXPECT_FALSE(session.Logged("[Level.Attack] ShieldBearer"));
    EXPECT_TRUE(session.exceptions().empty());
}

// Holds the right hand in the open phase without touching anyone; then the frame's events are
// the test's own, as the player's hit volumes would report them.
class LevelEvents : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<LevelSession>(TestName());
        ASSERT_TRUE(WaitForSetIk(*session));
        session->RunUntil([] { return false; }, 2);
        session->PointerDown(session->HandleScreen(PlayerIkType::RightHand));
        session->Frame();
        ASSERT_TRUE(level().pointerDown);
        ASSERT_TRUE(level().process.damageEnabled);
    }
    LevelData& level() { return *session->data().level; }
    void Attack(PlayerIkType limb, Enemy& enemy) {
        auto attack = std::make_shared<AttackData>();
        attack->enemy = &enemy;
        attack->enemyIndex = 0;
        attack->ikCollider = LimbCollider(*session, limb);
        attack->hitPosition = session->Chest(enemy);
        level().attacks.push_back(attack);
    }
    void Damage(Enemy& enemy) {
        auto damage = std::make_shared<DamageData>();
        damage->enemy = &enemy;
        damage->hitPosition = session->Chest(enemy);
        level().damages.push_back(damage);
    }

    std::unique_ptr<LevelSession> session;
};

TEST_F(LevelEvents, ATouchOfALimbThatIsNotHeldDoesNotAttack) {
    Attack(PlayerIkType::LeftHand, session->TargetEnemy());
    session->Frame();
    EXPECT_FALSE(session->Logged("[Level.Attack] " + session->TargetEnemy().GetName()));
    EXPECT_TRUE(level().process.eventEnabled());
    EXPECT_TRUE(level().attacks.empty()) << "the frame's events are dropped";
}

TEST_F(LevelEvents, ADamageInTheFrameOfAnAttackWins) {
    Enemy& target = session->TargetEnemy();
    Attack(PlayerIkType::RightHand, target);
    Damage(target);
    session->Frame();
    EXPECT_TRUE(session->Logged("[Level.CoDamage]"));
    EXPECT_FALSE(session->Logged("[Level.Attack] " + target.GetName()));
    EXPECT_FALSE(target.killed());
}

// A strike from an attack collider that no enemy owns: the level fails all the same, and every
// enemy keeps its weak point shown, since none of them struck.
TEST_F(LevelEvents, ADamageWithoutAnEnemyFailsTheLevel) {
    Enemy& target = session->TargetEnemy();
    auto damage = std::make_shared<DamageData>();
    damage->hitPosition = session->Chest(target);
    level().damages.push_back(damage);
    EXPECT_TRUE(session->RunUntil([&] { return level().failed; }, 600)) << "the level fails";
    EXPECT_TRUE(session->Logged("[Level.CoDamage]"));
    EXPECT_FALSE(target.killed());
    EXPECT_TRUE(session->exceptions().empty());
}

TEST_F(LevelEvents, ASecondAttackOnTheNextFrameIsDroppedAtItsThirdStep) {
    Enemy& target = session->TargetEnemy();
    Attack(PlayerIkType::RightHand, target);
    session->Frame();
    Attack(PlayerIkType::RightHand, target);
    session->Frame();
    session->RunUntil([] { return false; }, 3);
    EXPECT_EQ(session->Count("[Level.Attack] " + target.GetName()), 2) << "both were taken as events";
    EXPECT_EQ(level().killedEnemies.size(), 1u) << "one blow";
    EXPECT_EQ(level().targetEnemyIndex, 1);
    EXPECT_EQ(session->data().game->system->strongVibrations(), 1);
    // An attack on a killed enemy is no event at all.
    int before = session->Count("[Level.Attack] " + target.GetName());
    Attack(PlayerIkType::RightHand, target);
    session->Frame();
    EXPECT_EQ(session->Count("[Level.Attack] " + target.GetName()), before);
    // The enemy's own fling routine cannot be torn down half-way (see LevelSession's notes).
    session->RunUntil([&] { return !level().process.attack; }, 600);
}

}  // namespace
