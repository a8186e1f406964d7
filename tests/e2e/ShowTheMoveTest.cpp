// What a newcomer sees on the real levels: the hint arrow shows the move in the first phase until
// the first blow ever lands, and the handles' rings stand apart, white with a dark outline, the
// held one green.
#include <gtest/gtest.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "player/PlayerIkUiArrow.h"
#include "state/Data.h"
#include "state/UserData.h"
#include "ui/UiManager.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

PlayerIkUiArrow* Arrow(LevelSession& session) {
    return session.data().level->player->GetComponentInChildren<PlayerIkUiArrow>(true);
}

bool ArrowShown(LevelSession& session) {
    PlayerIkUiArrow* arrow = Arrow(session);
    return arrow && arrow->gameObject()->activeInHierarchy();
}

TEST(ShowTheMove, TheFirstPhaseShowsTheArrowUntilThePressAndOnlyUntilABlowHasLanded) {
    LevelSession session(TestName());
    ASSERT_FALSE(UserData::BlowEverLanded());
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 40);
    ASSERT_TRUE(ArrowShown(session)) << "a newcomer is shown the move";
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/level01-hint.png");
    // The blow, which also lifts the arrow at the press.
    Enemy& striker = session.TargetEnemy();
    Vector2 start = session.HandleScreen(PlayerIkType::RightHand);
    session.PointerDown(start);
    session.Frame();
    EXPECT_FALSE(ArrowShown(session)) << "the press takes the hint away";
    session.PointerUp(start);
    session.Frame();
    EXPECT_FALSE(ArrowShown(session)) << "and it stays away";
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] " + striker.GetName()));
    session.Frame();
    EXPECT_TRUE(UserData::BlowEverLanded());
    // The next attempt's first phase goes without the hint.
    session.PointerUp(session.pointer());
    session.RunUntil([] { return false; }, 100);
    session.data().game->ui->retryButton()->SetJustClicked(true);
    ASSERT_TRUE(session.RunUntilLogged("[GameManager.CoStartLevel] Level:0", 5));
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 10);
    EXPECT_FALSE(ArrowShown(session));
    EXPECT_TRUE(session.exceptions().empty());
}

// Each level's first phase: every pair of shown rings stands apart on the screen.
class HandleRings : public ::testing::TestWithParam<int> {};

TEST_P(HandleRings, NoTwoRingsOverlapWhenAPhaseOpens) {
    int level = GetParam();
    std::string save =
        "{\"level\": " + std::to_string(level) + ", \"totalLevel\": " + std::to_string(level) + "}";
    LevelSession session(TestName() + std::to_string(level), save);
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 2);
    struct Ring {
        Vector2 centre;
        float radius;
    };
    std::vector<Ring> rings;
    for (const Ref<PlayerIkUi>& handle : session.data().level->player->iKUis()) {
        if (!handle || !handle->gameObject()->activeInHierarchy())
            continue;
        engine::Image* image = handle->image();
        ASSERT_TRUE(image && image->sprite);
        Vector3 at = engine::RectTransform::Of(handle->gameObject())->position();
        float width =
            engine::RectTransform::Of(image->gameObject())->sizeDelta.x * image->transform()->lossyScale().x;
        rings.push_back({{at.x, at.y}, width * 29.5f / 64.0f});
        EXPECT_EQ(image->color, Color(1, 1, 1, 1)) << "idle rings are white";
    }
    ASSERT_EQ(rings.size(), 4u);
    for (size_t i = 0; i < rings.size(); ++i)
        for (size_t j = i + 1; j < rings.size(); ++j)
            EXPECT_GE((rings[i].centre - rings[j].centre).magnitude() + 0.5f,
                      rings[i].radius + rings[j].radius)
                << "rings " << i << " and " << j;
    if (auto shots = ShotsFolder(); !shots.empty() && level == 4)
        session.Screenshot(shots + "/level05-handles.png");
}

INSTANTIATE_TEST_SUITE_P(Levels, HandleRings, ::testing::Values(0, 4),
                         [](const auto& info) { return "Level0" + std::to_string(info.param + 1); });

}  // namespace
