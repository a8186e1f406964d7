#include <filesystem>

#include "PixelTest.h"
#include "engine/assets/Resources.h"
#include "flow/GameTypes.h"
#include "level/EffectManager.h"
#include "state/ResourcesUtil.h"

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
        RegisterRender(loop, *renderer);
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
        const int width = frame.size.width / 3;
        for (int y = 0; y < frame.size.height; ++y)
            for (int x = third * width; x < (third + 1) * width; ++x)
                count += looksLike(frame.at(x, y)) ? 1 : 0;
        return count;
    }
    static bool Spark(Color32 c) { return c.r > 120 && c.g > 70 && c.b < c.g; }
    static bool Blood(Color32 c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }

    Transform* level = nullptr;
};

TEST_F(EffectPixelTest, SparksAtAQuarterScaleAreASmallerSprayAndBloodIsRed) {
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

// A critical blow's spray (drawn on top of the plain one) covers far more of the picture; a moment
// later the drops lie on the ground as splats, low in the picture, instead of hanging in the air.
TEST_F(EffectPixelTest, ACriticalSprayIsBiggerAndBloodComesDownToTheGround) {
    auto spray = [&](const char* path, float x) {
        GameObject* blood = ResourcesUtil::Instantiate(path, level);
        blood->transform()->SetPosition({x, 1, 0});
        blood->transform()->SetRotation(Quaternion::Euler(-60, 0, 0));
    };
    spray("Effects/Bloods_Red", -1.0f);
    spray("Effects/Bloods_Critical", 1.0f);
    for (int frame = 0; frame < 9; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    PixelFrame frame = ReadBack();
    SaveForViewing("-flying");
    const int plain = CountInThird(frame, 0, Blood), critical = CountInThird(frame, 2, Blood);
    EXPECT_GT(plain, 30);
    EXPECT_GT(critical, 2 * plain);
    for (int frame = 0; frame < 72; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    frame = ReadBack();
    SaveForViewing("-landed");
    int low = 0, high = 0;
    for (int y = 0; y < frame.size.height; ++y)
        for (int x = 0; x < frame.size.width; ++x)
            if (Blood(frame.at(x, y)))
                (y < frame.size.height / 4 ? low : high)++;
    EXPECT_GT(low, 50) << "splats on the ground, at the bottom of the picture";
    EXPECT_GT(low, high) << "the drops have come down";
}

TEST_F(EffectPixelTest, TheEffectsEndAndLeaveTheScene) {
    Ref<GameObject> sparks = EffectManager::Sparks(level, {0, 1, 0}, EffectManager::kShieldSparksScale);
    Ref<GameObject> blood = EffectManager::Blood(level, {0, 1, 0});
    // Blood lies on the ground a while as it soaks away.
    for (int frame = 0; frame < 240 && (sparks || blood); ++frame)
        loop.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(sparks) << "sparks stay in the scene";
    EXPECT_FALSE(blood) << "blood stays in the scene";
    EXPECT_EQ(level->childCount(), 0);
}

}  // namespace
