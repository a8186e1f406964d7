// The fighter in the real game: the first level's posing phase, a hand dragged halfway to the
// enemy with trails on. The picture goes to SLOWSTRIKE_SHOTS_DIR when it is set.
#include <gtest/gtest.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/render/TrailRenderer.h"
#include "player/Player.h"
#include "state/Data.h"

namespace {

TEST(FighterInGame, HandDraggedTowardTheEnemyFollowsTheFingerWithItsTrail) {
    LevelSession session(std::string("fighter-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    session.data().user->testIkTrail = true;
    ASSERT_TRUE(WaitForSetIk(session));
    LevelData& level = *session.data().level;
    PlayerIkUi* hand = session.Handle(PlayerIkType::RightHand);
    ASSERT_TRUE(hand->gameObject()->activeInHierarchy());

    Vector2 start = session.HandleScreen(PlayerIkType::RightHand);
    Vector2 chest = session.Screen(session.Chest(session.TargetEnemy()));
    session.PointerDown(start);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps / 2; ++step) {
        session.PointerMove(start + (chest - start) * (static_cast<float>(step) / kSteps));
        session.Frame();
    }
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/fighter-in-game-drag.png");

    EXPECT_TRUE(level.pointerDown);
    EXPECT_EQ(level.pointerDownIkUi.get(), hand);
    EXPECT_FALSE(session.TargetEnemy().killed()) << "halfway, the hand has not struck yet";
    PlayerIkTransform* target = hand->ikTransform();
    ASSERT_TRUE(target->trailRenderer());
    EXPECT_GT(target->trailRenderer()->positionCount(), 2) << "the trail keeps the sweep in the slow motion";
    // The held handle is drawn where the hand's target is, and the hand is on its way there.
    Vector2 held = session.HandleScreen(PlayerIkType::RightHand);
    Vector2 onTarget = session.Screen(target->transform()->position());
    EXPECT_LT(Vector2::Distance(held, onTarget), 1.0f);
    Vector2 handOnScreen = session.Screen(target->boneTransform()->position());
    EXPECT_LT(Vector2::Distance(handOnScreen, onTarget), Vector2::Distance(start, onTarget))
        << "the hand follows its target";
    for (PlayerIkType other : {PlayerIkType::LeftHand, PlayerIkType::LeftLeg, PlayerIkType::RightLeg})
        EXPECT_FALSE(session.Handle(other)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
