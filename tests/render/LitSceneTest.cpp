#include "PixelTest.h"

using namespace engine;

namespace {

// Light shining down and to the left (towards -X): the cube's top and front are lit, its left
// face turns away from the light.
const Vector3 kSunEuler{40.0f, -60.0f, 0.0f};

}  // namespace

class LitSceneTest : public PixelTest {};

TEST_F(LitSceneTest, LitCubeFacesFollowTheLightAndTheBackgroundIsTheCameraColour) {
    Camera* camera = AddCamera({-2.5f, 2.5f, -4.0f}, Vector3::zero());
    AddMesh(CreateCubeMesh(), Vector3::zero(), Color(1.0f, 0.2f, 0.2f), "Cube");
    AddSun(kSunEuler, 0.0f);
    PixelFrame frame = Render();
    SaveForViewing();

    Color32 top = frame.at(camera->WorldToScreenPoint({0, 0.5f, 0}));
    Color32 front = frame.at(camera->WorldToScreenPoint({0.1f, 0, -0.5f}));
    Color32 left = frame.at(camera->WorldToScreenPoint({-0.5f, 0, -0.1f}));
    Color32 corner = frame.at(2, 2);

    EXPECT_EQ(corner, Color32(background));
    for (Color32 face : {top, front, left})
        EXPECT_GT(face.r, 2 * face.g) << "the cube is red where it is seen";
    EXPECT_GT(top.r, front.r) << "the top faces the light more than the front";
    EXPECT_GT(front.r, left.r);
    // The left face gets ambient light only: red 1.0 times ambient 0.25.
    EXPECT_NEAR(left.r, 64, 3);
}

// A camera at the origin with no rotation: +X is right, +Y is up and +Z goes into the screen.
TEST_F(LitSceneTest, WorldAxesAppearRightUpAndIntoTheScreen) {
    Camera* camera = AddCamera(Vector3::zero(), Vector3::zero());
    AddMesh(CreateCubeMesh(), {3, 0, 10}, Color::red(), "Right");
    AddMesh(CreateCubeMesh(), {0, 3, 10}, Color::green(), "Up");
    AddMesh(CreateCubeMesh(), {0, 0, -10}, Color::white(), "Behind");
    AddSun({90, 0, 0}, 0.0f);
    PixelFrame frame = Render();
    SaveForViewing();

    Vector3 right = camera->WorldToScreenPoint({3, 0, 10});
    Vector3 up = camera->WorldToScreenPoint({0, 3, 10});
    EXPECT_GT(right.x, frame.size.width * 0.5f);
    EXPECT_NEAR(right.y, frame.size.height * 0.5f, 1.0f);
    EXPECT_GT(up.y, frame.size.height * 0.5f);
    EXPECT_GT(frame.at(right).r, 40);
    EXPECT_EQ(frame.at(right).g, 0);
    EXPECT_GT(frame.at(up).g, 40);
    EXPECT_EQ(frame.at(up).r, 0);
    // Nothing of the cube behind the camera shows: the centre is background.
    EXPECT_EQ(frame.at(frame.size.width / 2, frame.size.height / 2), Color32(background));
}

TEST_F(LitSceneTest, WithoutAMainCameraTheFrameIsBlack) {
    AddMesh(CreateCubeMesh(), Vector3::zero(), Color::white());
    Camera* untagged = AddCamera({0, 0, -5}, Vector3::zero());
    untagged->gameObject()->SetTag("Untagged");
    PixelFrame frame = Render();
    EXPECT_EQ(frame.at(80, 60), Color32(0, 0, 0, 255));
    EXPECT_FALSE(renderer->stats().hadCamera);
}

TEST_F(LitSceneTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    Camera* camera = AddCamera({0, 0, -5}, Vector3::zero());
    MeshRenderer* cube = AddMesh(CreateCubeMesh(), Vector3::zero(), Color::white());
    AddSun({30, 0, 0}, 0.0f);
    PixelFrame first = Render();
    // Pixel positions follow the screen size, which the first frame takes from the window.
    Vector3 centre = camera->WorldToScreenPoint(Vector3::zero());
    EXPECT_NE(first.at(centre), Color32(background));

    cube->SetEnabled(false);
    EXPECT_EQ(Render().at(centre), Color32(background));
    cube->SetEnabled(true);
    cube->gameObject()->SetActive(false);
    EXPECT_EQ(Render().at(centre), Color32(background));
    EXPECT_EQ(renderer->drawList().items.size(), 0u);
}
