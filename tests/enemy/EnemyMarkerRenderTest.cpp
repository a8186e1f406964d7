/*
 * Compares the weak-point marker with the enemy's head as the camera sees it, both by coordinates
 * and by the colour of the drawn pixel, and checks that an enemy with no weak point leaves its
 * marker hidden and in place. The marker is brought up to date by the enemy's manual late update,
 * so each check runs a frame, then that update, and only then reads positions or renders.
 */
#include "EnemyRenderFixture.h"
#include "engine/ui/RectTransform.h"

using engine::HumanBodyBones;

namespace {

// A strong red with little green or blue; shading and blending may shift the colour within these
// limits.
bool MarkerRed(engine::Color32 c) {
    return c.r > 200 && c.g < 110 && c.b < 110;
}

// The weak-point marker is drawn over the enemy exactly where its weak-point bone is on screen,
// and keeps to it as the enemy moves.
TEST_F(EnemyRenderTest, MarkerSitsOnTheWeakPointBonesScreenPosition) {
    engine::Camera* camera = AddCamera({0.4f, 1.5f, -0.6f}, {0, 1.2f, 2});
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);  // weak point: the head
    ASSERT_TRUE(enemy);
    Frames(2);
    enemy->SetIk(*data);
    Transform* head = Bone(enemy, HumanBodyBones::Head);
    // The steps add up: the enemy is checked at (0, 0, 2) and then at (-0.6, 0, 2.5).
    for (Vector3 step : {Vector3(0, 0, 0), Vector3(-0.6f, 0, 0.5f)}) {
        SCOPED_TRACE(step.x);
        enemy->transform()->SetPosition(enemy->transform()->position() + step);
        Frames(1);
        enemy->ManualLateUpdate(*data);
        Vector3 bone = camera->WorldToScreenPoint(head->position());
        Vector3 marker = engine::RectTransform::Of(enemy->weakPointUi()->gameObject())->position();
        EXPECT_NEAR(marker.x, bone.x, 0.5f);
        EXPECT_NEAR(marker.y, bone.y, 0.5f);
        auto frame = Render();
        EXPECT_TRUE(MarkerRed(At(frame, bone))) << "the marker's centre is drawn on the head";
    }
    Save("marker");
    enemy->Attack(*data);
    auto hidden = Render();
    EXPECT_FALSE(MarkerRed(At(hidden, camera->WorldToScreenPoint(head->position()))))
        << "hidden once the enemy strikes";
}

TEST_F(EnemyRenderTest, AnEnemyWithoutAWeakPointNeverShowsOrMovesItsMarker) {
    AddCamera({0.4f, 1.5f, -0.6f}, {0, 1.2f, 2});
    Enemy* enemy = Spawn("Enemies/Grunt", {0, 0, 2}, 180, false);
    ASSERT_TRUE(enemy);
    // Spawned without being started, because the weak point type has to be set before StartLevel
    // runs.
    enemy->_weakPointType = EnemyWeakPointType::None;
    enemy->StartLevel(*data);
    EnemyWeakPointUi* marker = enemy->weakPointUi();
    EXPECT_EQ(marker->targetTransform(), nullptr);
    auto* rect = engine::RectTransform::Of(marker->gameObject());
    // Noted before SetIk and the late update, the two calls that show and move a marker when there
    // is a weak point.
    Vector2 placed = rect->anchoredPosition;
    enemy->SetIk(*data);
    Frames(2);
    enemy->ManualLateUpdate(*data);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(rect->anchoredPosition.x, placed.x);
    EXPECT_EQ(rect->anchoredPosition.y, placed.y);
}

}  // namespace
