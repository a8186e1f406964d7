// The shield bearer of the first level, played headless through the real main scene: a fist
// pushed onto the raised shield's plate is blocked wherever it meets the plate, and a blow that
// goes past the shield kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyShield.h"
#include "level/Level.h"
#include "player/Player.h"
#include "state/Data.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Plays the striker's phase with a blow and waits for the shield bearer's phase, shield raised.
Enemy& ReachTheShieldBearer(LevelSession& session) {
    EXPECT_TRUE(LandBlow(session));
    EXPECT_TRUE(WaitForSetIk(session));
    Enemy& bearer = session.TargetEnemy();
    EXPECT_EQ(bearer.GetName(), "ShieldBearer");
    return bearer;
}

// A point on the plate's face toward the fighter (its -z side, in front of the forearm), in the
// plate's own unit square (u, v in [-0.5, 0.5]).
Vector3 OnThePlate(Enemy& bearer, float u, float v) {
    Transform* plate = bearer.GetComponentInChildren<EnemyShield>()->transform();
    return plate->TransformPoint({u, v, -0.5f});
}

// Presses a fist's handle and drags it in 12 even steps onto `target`, then holds it there, until
// `line` is logged: the frames it took, or nullopt.
std::optional<int> PressOnto(LevelSession& session, PlayerIkType limb, Vector3 target,
                             const std::string& line) {
    Vector2 start = session.HandleScreen(limb);
    Vector2 end = session.Screen(target);
    int before = session.Count(line);
    session.PointerDown(start);
    for (int frame = 1; frame <= 60; ++frame) {
        session.PointerMove(start + (end - start) * std::min(1.0f, static_cast<float>(frame) / 12.0f));
        session.Frame();
        if (session.Count(line) > before)
            return frame;
    }
    return std::nullopt;
}

struct PlatePoint {
    const char* name;
    float u, v;
};

TEST(LevelShield, EitherFistPressedOntoTheShieldAnywhereOnItsPlateIsBlockedAndTheBearerLives) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    Enemy& bearer = ReachTheShieldBearer(session);
    LevelData& level = *session.data().level;
    const PlatePoint points[] = {{"centre", 0, 0},
                                 {"upper corner", 0.35f, 0.35f},
                                 {"lower corner", -0.35f, -0.35f},
                                 {"upper far corner", -0.35f, 0.35f}};
    int blocks = session.Count("[Level.CoShield]");
    for (const PlatePoint& point : points)
        for (PlayerIkType fist : {PlayerIkType::RightHand, PlayerIkType::LeftHand}) {
            SCOPED_TRACE(std::string(point.name) +
                         (fist == PlayerIkType::RightHand ? ", right fist" : ", left fist"));
            ASSERT_TRUE(level.process.eventEnabled()) << "the phase is open for another try";
            ASSERT_TRUE(PressOnto(session, fist, OnThePlate(bearer, point.u, point.v), "[Level.CoShield]"))
                << "the fist met the plate without a block";
            EXPECT_EQ(session.Count("[Level.CoShield]"), ++blocks);
            EXPECT_FALSE(level.pointerDown) << "the shield lets go of the handle";
            session.PointerUp(session.pointer());
            ASSERT_TRUE(session.RunUntil([&] { return !level.process.shield; }, 60));
            // The blocked fist goes back to the fighter before the next try.
            session.RunUntil([] { return false; }, 20);
            ASSERT_FALSE(bearer.killed());
            EXPECT_TRUE(level.process.setIk) << "the phase stays open";
        }
    EXPECT_FALSE(session.Logged("[Level.Attack] ShieldBearer"));
    EXPECT_FALSE(session.Logged("[Level.CoDamage]"));
    EXPECT_TRUE(session.exceptions().empty());
}

// The bearer's weak point is below the raised shield: a kick gets there.
TEST(LevelShield, AKickUnderTheShieldKillsTheBearer) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    Enemy& bearer = ReachTheShieldBearer(session);
    ASSERT_TRUE(
        DragOnto(session, PlayerIkType::RightLeg, HipsOf(session, bearer), "[Level.Attack] ShieldBearer"));
    session.Frame();
    EXPECT_TRUE(bearer.killed());
    EXPECT_FALSE(session.Logged("[Level.CoShield]"));
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
