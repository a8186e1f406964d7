/*
 * Draws the game's own blood and spark effects and judges them by counting pixels of the right
 * colour. The fixture loads from the game's content folder, ties the renderer to the frame loop
 * and creates a level object that the effects hang from. A test starts effects through
 * EffectManager and steps the loop at 60 frames a second, then reads the picture back or waits for
 * the effects to vanish.
 */
#include <filesystem>

#include "PixelTest.h"
#include "engine/assets/Resources.h"
#include "flow/GameTypes.h"
#include "level/EffectManager.h"

using namespace engine;

namespace {

// The game's own blood and sparks, drawn by the real renderer a few frames after the blow.
class EffectPixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        RegisterGameTypes();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        context->SetSize({480, 270});
        Screen::SetPhysicalSize(480, 270);
        // From here on RunFrame also draws, so the tests call ReadBack without a Render of their
        // own.
        RegisterRender(loop, *renderer);
        // Red is about 31 of 255, below the thresholds of both Spark and Blood, so bare background
        // is not counted.
        background = Color(0.12f, 0.12f, 0.14f, 1.0f);
        AddCamera({0, 1, -2.2f}, {0, 1, 0});
        level = GameObject::Create("Level", &scene)->transform();
    }
    void TearDown() override {
        Resources::UnloadAll();
        PixelTest::TearDown();
    }

    // Pixels of a column band of the frame (a third of it) that look like the effect's colour.
    static int CountInThird(const PixelFrame& frame, int third, bool (*looksLike)(Color32)) {
        int count = 0;
        // At 480 pixels a third is 160 wide, so third 1 covers x from 160 to 319.
        const int width = frame.size.width / 3;
        for (int y = 0; y < frame.size.height; ++y)
            for (int x = third * width; x < (third + 1) * width; ++x)
                count += looksLike(frame.at(x, y)) ? 1 : 0;
        return count;
    }
    // The two tests can overlap: (200, 80, 20) passes as both Spark and Blood.
    static bool Spark(Color32 c) { return c.r > 120 && c.g > 70 && c.b < c.g; }
    static bool Blood(Color32 c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }

    Transform* level = nullptr;
};

TEST_F(EffectPixelTest, SparksAtAQuarterScaleAreASmallerSprayAndBloodIsRed) {
    // The effects stand at x = -1.4, 0 and 1.4 so that each falls into its own third of the
    // picture, in the order counted below.
    EffectManager::Sparks(level, {-1.4f, 1, 0}, 1.0f);
    EffectManager::Sparks(level, {0, 1, 0}, EffectManager::kShieldSparksScale);
    GameObject* blood = EffectManager::Blood(level, {1.4f, 1, 0});
    blood->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // spray upwards, as off a hit body
    for (int frame = 0; frame < 4; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    const PixelFrame frame = ReadBack();
    SaveForViewing();

    const int fullSparks = CountInThird(frame, 0, Spark);
    const int quarterSparks = CountInThird(frame, 1, Spark);
    EXPECT_GT(fullSparks, 30);
    EXPECT_GT(quarterSparks, 3) << "the small spray is still seen";
    EXPECT_LT(quarterSparks * 4, fullSparks) << "a quarter scale covers far less of the screen";
    EXPECT_GT(CountInThird(frame, 2, Blood), 30);
    EXPECT_EQ(CountInThird(frame, 2, Spark), 0);
}

TEST_F(EffectPixelTest, TheEffectsEndAndLeaveTheScene) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> sparks = EffectManager::Sparks(level, {0, 1, 0}, EffectManager::kShieldSparksScale);
    Ref<GameObject> blood = EffectManager::Blood(level, {0, 1, 0});
    // Allows two seconds, 120 frames, and stops early when both are gone.
    for (int frame = 0; frame < 120 && (sparks || blood); ++frame)
        loop.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(sparks) << "sparks stay in the scene";
    EXPECT_FALSE(blood) << "blood stays in the scene";
    EXPECT_EQ(level->childCount(), 0);
}

}  // namespace
