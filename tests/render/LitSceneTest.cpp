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
