// The finger on the first level: the screen samples a drag keeps for the blow's direction, the
// weak vibration ticks, the floor that a dragged handle cannot pass, and the reach it cannot pass.
#include <gtest/gtest.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "engine/animation/Animator.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(LevelInput, ADragKeepsSamplesMoreThanTwoPixelsApartAndTicksEveryFourPercentOfTheWidth) {
    LevelSession session(TestName());
    session.data().user->drawLineVibration = true;
    ASSERT_TRUE(WaitForSetIk(session));
    LevelData& level = *session.data().level;
    auto& system = *session.data().game->system;
    Vector2 press = session.HandleScreen(PlayerIkType::RightHand);
    session.PointerDown(press);
    session.Frame();
    ASSERT_TRUE(level.pointerDown);
    EXPECT_EQ(system.weakVibrations(), 1) << "a tick on the press";
    EXPECT_EQ(level.pointerDownScreenPosition, Vector3(press.x, press.y, 0)) << "the press frame drags too";

    // One pixel a frame: a new sample every third frame (two pixels is not more than two).
    int samples = 0;
    Vector3 last = level.pointerDownScreenPosition;
    for (int frame = 1; frame <= 9; ++frame) {
        session.PointerMove(press + Vector2(static_cast<float>(frame), 0));
        session.Frame();
        if (level.pointerDownScreenPosition != last) {
            EXPECT_EQ(level.prevPointerDownScreenPosition, last) << "the sample before is kept";
            last = level.pointerDownScreenPosition;
            ++samples;
        }
    }
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(system.weakVibrations(), 1) << "9 pixels of a 540-pixel screen is no tick yet";

    // Three pixels a frame: the next tick once the finger is more than 21.6 pixels from the press.
    int frames = 0;
    while (system.weakVibrations() == 1 && frames < 20) {
        ++frames;
        session.PointerMove(press + Vector2(9.0f + 3.0f * static_cast<float>(frames), 0));
        session.Frame();
    }
    EXPECT_EQ(frames, 5) << "24 pixels of travel";
    EXPECT_EQ(level.prevMouseVibrationPosition, Vector3(press.x + 24.0f, press.y, 0));
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelInput, AHandleDraggedDownStopsAtTheFloor) {
    LevelSession session(TestName());
    ASSERT_TRUE(WaitForSetIk(session));
    PlayerIkTransform& foot = *session.Handle(PlayerIkType::RightLeg)->ikTransform();
    Vector2 press = session.HandleScreen(PlayerIkType::RightLeg);
    session.PointerDown(press);
    float lowest = 1.0f;
    for (int frame = 1; frame <= 10; ++frame) {
        // Down and toward the camera, to where the pointer's ray meets the fighting plane far
        // below the floor.
        session.PointerMove(press - Vector2(0, 40.0f * static_cast<float>(frame)));
        session.Frame();
        lowest = std::min(lowest, foot.transform()->position().y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-3f) << "the ground's ray cast holds the target on the floor";
    EXPECT_TRUE(session.exceptions().empty());
}

// How far a point lies off the upright plane through the fighter and the target enemy.
float OffFightingPlane(LevelSession& session, Vector3 point) {
    Vector3 a = session.data().level->player->humanoid()->transform()->position();
    Vector3 b = session.TargetEnemy().animator()->transform()->position();
    Vector3 normal = Vector3::Cross(Vector3::up(), b - a).normalized();
    return std::abs(Vector3::Dot(point - (a + b) * 0.5f, normal));
}

TEST(LevelInput, AHandDraggedFarPastItsReachStopsOnTheFistAndComesBackAtOnce) {
    LevelSession session(TestName());
    ASSERT_TRUE(WaitForSetIk(session));
    engine::Animator& body = *session.data().level->player->humanoid();
    Transform& fist = *body.GetBoneTransform(engine::HumanBodyBones::RightHand);
    PlayerIkTransform& target = *session.Handle(PlayerIkType::RightHand)->ikTransform();
    Vector2 press = session.HandleScreen(PlayerIkType::RightHand);
    session.PointerDown(press);
    // Straight up, half the screen's height: far beyond what the arm reaches, the trunk leaning after it.
    for (int frame = 1; frame <= 24; ++frame) {
        session.PointerMove(press + Vector2(0, 20.0f * static_cast<float>(frame)));
        session.Frame();
    }
    session.RunUntil([] { return false; }, 10);
    Vector3 held = target.transform()->position();
    EXPECT_LT(Vector3::Distance(fist.position(), held), 1e-3f) << "the solved fist is on its target";
    EXPECT_LT(OffFightingPlane(session, held), 1e-3f) << "the target stays in the plane it is dragged in";
    Vector2 drawn = session.HandleScreen(PlayerIkType::RightHand);
    EXPECT_LT((drawn - session.Screen(held)).magnitude(), 1.0f) << "the handle is drawn on the fist";
    EXPECT_GT(Vector2::Distance(session.pointer(), drawn), 100.0f) << "the finger went on without it";

    // The way back answers the first frame of it, however far the finger had gone.
    session.PointerMove(session.pointer() - Vector2(0, 30.0f));
    session.Frame();
    EXPECT_NEAR(session.HandleScreen(PlayerIkType::RightHand).y, drawn.y - 30.0f, 1.0f);
    EXPECT_LT(Vector3::Distance(fist.position(), target.transform()->position()), 1e-3f);
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
