/*
 * Renders small scenes under a Sky and compares single pixels with the colours its settings ask
 * for. The helpers put camera, sky and light into the scene before Render(), and the returned
 * frame is sampled by row and column or at a world point projected through the camera. Row 0 is
 * the bottom, so a larger y is higher in the sky. The last test draws nothing and asks the
 * component itself about bad settings.
 */
#include <set>

#include "PixelTest.h"
#include "engine/render/Sky.h"

using namespace engine;

// A camera just above a large floor, looking level toward +Z, under a blue-to-pale sky with the sun
// ahead and to the right.
class SkyTest : public PixelTest {
protected:
    Sky* AddSky() {
        auto* sky = GameObject::Create("Sky", &scene)->AddComponent<Sky>();
        sky->zenithColor = {0.1f, 0.25f, 0.7f, 1};
        sky->horizonColor = {0.85f, 0.85f, 0.8f, 1};
        sky->sunColor = {1.0f, 0.8f, 0.5f, 1};
        sky->sunGlow = 0.8f;
        return sky;
    }
    Camera* AddLevelCamera() {
        Camera* camera = AddCamera({0, 1.5f, 0}, {0, 1.5f, 10});
        camera->fieldOfView = 90;
        camera->farClipPlane = 500;
        return camera;
    }
    // The sun 15 degrees up, 30 degrees right of the view: the light shines the other way.
    void AddLowSun() { AddSun({15, 180 + 30, 0}, 0.0f); }
};

TEST_F(SkyTest, TheSkyRunsFromTheHorizonToTheZenithAndIsNoFlatFill) {
    AddLevelCamera();
    AddSky();
    AddLowSun();
    PixelFrame frame = Render();
    SaveForViewing();

    // Left of the sun, from just above the horizon (the middle row) to the top.
    const int x = 20;
    const int horizon = frame.size.height / 2 + 1;
    Color32 low = frame.at(x, horizon);
    Color32 top = frame.at(x, frame.size.height - 1);
    EXPECT_GT(top.b, top.r + 60) << "the zenith is blue";
    EXPECT_GT(low.r, top.r + 60) << "the horizon is pale";
    std::set<int> shades;
    for (int y = horizon; y < frame.size.height; ++y) {
        Color32 here = frame.at(x, y), above = frame.at(x, y + 1);
        EXPECT_GE(here.r + 1, above.r) << "red fades steadily upward, row " << y;
        shades.insert(here.r);
    }
    EXPECT_GT(shades.size(), 20u) << "a gradient, not a few bands";
    EXPECT_NE(low, Color32(background));
    EXPECT_NE(top, Color32(background));
}

TEST_F(SkyTest, TheSkyGlowsTowardTheSun) {
    Camera* camera = AddLevelCamera();
    AddSky();
    AddLowSun();
    PixelFrame frame = Render();
    // At the sun's height: toward it, and as far to the other side of the view.
    Vector3 sun = camera->WorldToScreenPoint(camera->transform()->position() +
                                             Quaternion::Euler(-15, 30, 0) * Vector3::forward() * 100);
    // The light's angles (15, 210) and the direction (-15, 30) used above are exact opposites. If
    // the point were behind the camera, its x and y would name no useful pixel, so the test stops
    // here.
    ASSERT_GT(sun.z, 0) << "the sun is ahead";
    Color32 atSun = frame.at(sun);
    // The mirrored column has the same elevation, so the gradient gives both pixels the same base
    // and the difference comes from the glow.
    Color32 away = frame.at(frame.size.width - 1 - static_cast<int>(sun.x), static_cast<int>(sun.y));
    EXPECT_GT(Brightness(atSun), Brightness(away) + 60);
    EXPECT_GT(atSun.r, atSun.b) << "the glow takes the sun's warm colour";
}

TEST_F(SkyTest, FarSurfacesFadeIntoTheHorizonAndNearOnesKeepTheirColour) {
    Camera* camera = AddLevelCamera();
    Sky* sky = AddSky();
    sky->hazeStart = 10;
    sky->hazeEnd = 60;
    AddMesh(CreatePlaneMesh(400.0f), Vector3::zero(), Color(0.2f, 0.5f, 0.2f), "Ground");
    AddSun({60, 0, 0}, 0.0f);
    PixelFrame frame = Render();
    SaveForViewing();

    Color32 horizon(sky->horizonColor);
    // The near point is about 3.4 units from the camera, short of hazeStart at 10. The far one is
    // past hazeEnd at 60, where the ground's own green should be gone.
    Color32 near = frame.at(camera->WorldToScreenPoint({0, 0, 3}));
    Color32 far = frame.at(camera->WorldToScreenPoint({0, 0, 120}));
    EXPECT_GT(near.g, near.r + 40) << "the near ground is green";
    EXPECT_NEAR(far.r, horizon.r, 4) << "the far ground is the horizon's colour";
    EXPECT_NEAR(far.g, horizon.g, 4);
    EXPECT_NEAR(far.b, horizon.b, 4);
}

TEST_F(SkyTest, WithoutASkyTheCameraColourFillsTheFrame) {
    AddLevelCamera();
    Sky* sky = AddSky();
    // The component stays in the scene and is only switched off, so its mere presence must not
    // draw a sky.
    sky->SetEnabled(false);
    PixelFrame frame = Render();
    EXPECT_EQ(frame.at(5, frame.size.height - 5), Color32(background));
    EXPECT_EQ(frame.at(5, frame.size.height / 2 + 1), Color32(background));
}

TEST_F(SkyTest, UnusableSettingsAreContentProblems) {
    Sky sky;
    EXPECT_EQ(sky.ContentProblem(), "");
    sky.hazeStart = -1;
    EXPECT_NE(sky.ContentProblem(), "");
    // The bad haze start is replaced before sunSize is set, so the second complaint cannot come
    // from it.
    sky.hazeStart = 0;
    sky.sunSize = 120;
    EXPECT_NE(sky.ContentProblem(), "");
}
