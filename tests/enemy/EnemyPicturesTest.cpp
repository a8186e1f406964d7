// Pictures of the enemies as a player sees them, written for people to look at (and kept in the
// docs): a striker mid-punch along its trail, a shield bearer behind its raised shield, a killed
// grunt flung through the air. Each also checks that the frame shows what it should.
#include "EnemyRenderFixture.h"
#include "engine/render/LineRenderer.h"

using engine::HumanBodyBones;

namespace {

int Differing(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 60;
    return count;
}

// Holds the enemy in one moment of a clip.
void Hold(Enemy* enemy, const std::string& clip, float time) {
    auto animation = Resources::Load<engine::AnimationClip>(clip);
    ASSERT_TRUE(animation) << clip;
    enemy->animator()->Play(animation, time);
    enemy->animator()->speed = 0.0f;
}

TEST_F(EnemyRenderTest, StrikerMidPunchAlongItsTrail) {
    engine::Camera* camera = AddCamera({2.9f, 2.1f, 1.4f}, {0, 1.05f, 2.1f}, 45);
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2.6f}, 180);
    ASSERT_TRUE(enemy);
    Hold(enemy, "Animations/EnemyPunch", 0.15f);
    Frames(3);
    auto* line = enemy->GetComponentInChildren<EnemyAttackTrail>()->GetComponent<engine::LineRenderer>();
    auto withTrail = Render();
    Save("striker_punch");
    line->SetEnabled(false);
    auto without = Render();
    line->SetEnabled(true);
    int red = 0;
    for (size_t i = 0; i < withTrail.size(); ++i)
        red += withTrail[i].r > withTrail[i].g + 80 && without[i].r < without[i].g + 40;
    EXPECT_GT(red, 150) << "the trail paints a red-orange stretch over the floor and the sky";
    EXPECT_GT(Differing(withTrail, without), 300) << "the trail covers a visible stretch";
    Vector3 fist = camera->WorldToScreenPoint(Bone(enemy, HumanBodyBones::RightHand)->position());
    EXPECT_GT(fist.x, 0);
    EXPECT_LT(fist.x, kWidth);
}

TEST_F(EnemyRenderTest, ShieldBearerBehindItsRaisedShield) {
    engine::Camera* camera = AddCamera({1.1f, 1.5f, -1.2f}, {0, 1.0f, 2.2f}, 45);
    Enemy* enemy = Spawn("Enemies/ShieldBearer", {0, 0, 2.2f}, 190);
    ASSERT_TRUE(enemy);
    Hold(enemy, "Animations/EnemyShieldRaise", 0.6f);
    Frames(3);
    auto frame = Render();
    Save("shield_bearer");
    Transform* shield = Bone(enemy, HumanBodyBones::LeftLowerArm)->Find("Shield");
    ASSERT_TRUE(shield);
    engine::Color32 plate = At(frame, camera->WorldToScreenPoint(shield->position()));
    EXPECT_LT(std::abs(plate.r - plate.b), 40) << "the grey steel plate, not the red body";
    EXPECT_GT(shield->position().y, 1.3f) << "raised to the face";
}

TEST_F(EnemyRenderTest, KilledGruntInFlight) {
    AddCamera({-4.6f, 1.5f, 3.3f}, {0, 1.0f, 3.4f}, 55);
    Enemy* enemy = Spawn("Enemies/Grunt", {0, 0, 2.4f}, 180);
    ASSERT_TRUE(enemy);
    Frames(3);
    Vector3 hit = Bone(enemy, HumanBodyBones::Chest)->position() + Vector3(0, 0, -0.12f);
    auto kill = Kill(enemy, Blow(enemy, hit, {0, 0.35f, 1}));
    // Drawn every frame, as the game does, so the blood flies with the frames.
    for (int frame = 0; frame < 14; ++frame) {
        FramesWith(*kill, 1);
        renderer->UpdateEffects(scene);
        renderer->RenderFrame(scene);
    }
    Transform* hips = Bone(enemy, HumanBodyBones::Hips);
    EXPECT_GT(hips->position().y, 0.7f) << "still in the air";
    EXPECT_GT(hips->position().z, 2.8f) << "flung away from the blow";
    Render();
    Save("killed_in_flight");
}

}  // namespace
