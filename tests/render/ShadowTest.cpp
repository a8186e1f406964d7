#include "PixelTest.h"

using namespace engine;

// A white cube on a white floor, lit from behind and above so its shadow falls towards the
// camera. The floor at kInShadow lies in the cube's shadow, the floor at kInLight does not.
class ShadowTest : public PixelTest {
protected:
    static constexpr Vector3 kInShadow{0.0f, 0.0f, -1.2f};
    static constexpr Vector3 kInLight{2.5f, 0.0f, -1.2f};

    // Renders the scene with the given shadow strength; returns the floor's red value at
    // {in shadow, in light}.
    std::pair<int, int> FloorWithShadowStrength(float strength, LightShadows kind = LightShadows::Soft) {
        scene.Clear();
        Camera* camera = AddCamera({0, 3, -6}, Vector3::zero());
        AddMesh(CreatePlaneMesh(10.0f), Vector3::zero(), Color::white(), "Floor");
        AddMesh(CreateCubeMesh(), {0, 0.5f, 0}, Color::white(), "Cube");
        Light* sun = AddSun({35, 180, 0}, strength);
        sun->shadows = kind;
        PixelFrame frame = Render();
        SaveForViewing("_" + std::to_string(static_cast<int>(strength * 100)));
        return {frame.at(camera->WorldToScreenPoint(kInShadow)).r,
                frame.at(camera->WorldToScreenPoint(kInLight)).r};
    }
};

TEST_F(ShadowTest, ShadowDarknessFollowsTheLightsShadowStrength) {
    auto [full, litFull] = FloorWithShadowStrength(1.0f);
    auto [half, litHalf] = FloorWithShadowStrength(0.5f);
    auto [none, litNone] = FloorWithShadowStrength(0.0f);

    EXPECT_EQ(litFull, litHalf) << "the lit floor does not depend on the shadow strength";
    EXPECT_EQ(litFull, litNone);
    EXPECT_EQ(none, litNone) << "strength 0 shows no shadow";
    // Fully shadowed floor gets ambient light only (white times 0.25).
    EXPECT_NEAR(full, 64, 3);
    // Half strength removes half of the direct light.
    EXPECT_NEAR(half, (full + litFull) / 2, 3);
    EXPECT_LT(full, half);
    EXPECT_LT(half, none);
}

TEST_F(ShadowTest, LightWithoutShadowsCastsNone) {
    auto [shadowed, lit] = FloorWithShadowStrength(1.0f, LightShadows::None);
    EXPECT_EQ(shadowed, lit);
}

TEST_F(ShadowTest, HardShadowsAreAsDarkAsSoftOnesInsideTheShadow) {
    auto [hard, litHard] = FloorWithShadowStrength(1.0f, LightShadows::Hard);
    auto [soft, litSoft] = FloorWithShadowStrength(1.0f, LightShadows::Soft);
    EXPECT_EQ(hard, soft);
    EXPECT_EQ(litHard, litSoft);
}
