/*
 * Drives the InputManager with pointer events and checks what it reports for presses, clicks,
 * drags and pinches. Frames carry the input through the event system to the manager, which looks
 * through its camera for a scene object and falls back to its own object when it finds none. Tests
 * call Initialize first to choose the camera, and call ManualLateUpdate themselves between frames
 * to end the one-frame state.
 */
#include "InputFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "input/InputManager.h"

using engine::Input;

namespace {

class InputManagerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        auto* cameraObject = GameObject::Create("Main Camera", &scene);
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        manager = GameObject::Create("InputManager", &scene)->AddComponent<InputManager>();
        // A box straight ahead of the camera, under the middle of the screen.
        box = GameObject::Create("Box", &scene);
        box->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        Frame();  // the physics world takes the box in
    }
    // Half of the 540 x 960 screen, which puts it over the box; the corner point misses the box.
    Vector2 centre{270, 480};
    Vector2 corner{20, 20};
    engine::Camera* camera = nullptr;
    InputManager* manager = nullptr;
    GameObject* box = nullptr;
};

TEST_F(InputManagerTest, WithoutACameraItTakesNoPointer) {
    manager->Initialize(nullptr);
    // The box lies under this point, so the missing camera is what keeps the press from being
    // taken.
    Frame([&] { Input::PointerDown(-1, centre); });
    EXPECT_FALSE(manager->justDown());
    EXPECT_EQ(manager->downObject(), nullptr);
    EXPECT_FALSE(events.IsPointerOverGameObject(-1));
}

TEST_F(InputManagerTest, PressAndReleaseOnASceneObjectClicksIt) {
    manager->Initialize(camera);
    Frame([&] { Input::PointerDown(-1, centre); });
    EXPECT_TRUE(manager->justDown());
    EXPECT_TRUE(manager->clickableDown());
    EXPECT_EQ(manager->downObject(), box);
    // The box reaches from -1 to 1 in z and the camera looks at it from z = -10, so the ray meets
    // the near face at -1.
    EXPECT_NEAR(manager->hitPoint().z, -1.0f, 1e-3f);
    EXPECT_EQ(manager->downScreenPosition(), Vector3(270, 480, 0));
    manager->ManualLateUpdate();
    // A release 3 pixels away from the press still counts as a click. The up position is the
    // release point, 270 + 3 = 273.
    Frame([&] { Input::PointerUp(-1, centre + Vector2(3, 0)); });
    EXPECT_EQ(manager->clickObject(), box);
    EXPECT_TRUE(manager->justUp());
    // The pressed object is dropped at the release, while the clicked one stays readable until
    // ManualLateUpdate.
    EXPECT_EQ(manager->downObject(), nullptr);
    EXPECT_EQ(manager->upScreenPosition(), Vector3(273, 480, 0));
    manager->ManualLateUpdate();
    EXPECT_EQ(manager->clickObject(), nullptr);
    EXPECT_FALSE(manager->justUp());
}

TEST_F(InputManagerTest, PressOverNothingHitsItsOwnObjectAtTheScreenPoint) {
    manager->Initialize(camera);
    Frame([&] { Input::PointerDown(-1, corner); });
    EXPECT_EQ(manager->downObject(), manager->gameObject());
    // With no surface hit, the hit point holds screen pixels with z = 0 and not a point in the
    // scene.
    EXPECT_EQ(manager->hitPoint(), Vector3(20, 20, 0));
    // Released over the box: not where it was pressed, so no click.
    Frame([&] { Input::PointerUp(-1, centre); });
    EXPECT_EQ(manager->clickObject(), nullptr);
}

TEST_F(InputManagerTest, PressThatDragsNeverClicks) {
    manager->Initialize(camera);
    Frame([&] { Input::PointerDown(-1, centre); });
    Frame([&] { Input::PointerMove(-1, centre + Vector2(40, 0)); });
    EXPECT_TRUE(manager->drag());
    EXPECT_FALSE(manager->clickableDown());
    // The previous position begins where the drag was first seen, 270 + 40 = 310, and not at the
    // press point 270, so the drag does not open with a jump of 40 pixels.
    EXPECT_EQ(manager->prevDragScreenPosition(), Vector3(310, 480, 0));
    manager->ManualLateUpdate();
    Frame([&] { Input::PointerMove(-1, centre + Vector2(60, 10)); });
    // The previous position is still 310 while the current one is (330, 490), which makes this
    // frame's movement (20, 10).
    EXPECT_EQ(manager->prevDragScreenPosition(), Vector3(310, 480, 0));
    EXPECT_EQ(manager->dragScreenPosition(), Vector3(330, 490, 0));
    // Back over the box where it began, and released.
    Frame([&] {
        // Move and release share one frame: the drag position still takes in the move before the
        // drag ends. The release is over the box that was pressed, so it is the drag that rules
        // out the click.
        Input::PointerMove(-1, centre);
        Input::PointerUp(-1, centre);
    });
    EXPECT_FALSE(manager->drag());
    EXPECT_EQ(manager->dragScreenPosition(), Vector3(270, 480, 0));
    EXPECT_TRUE(manager->justUp());
    EXPECT_EQ(manager->clickObject(), nullptr);
}

TEST_F(InputManagerTest, ReleaseAfterTheCameraIsGoneIsNoClick) {
    manager->Initialize(camera);
    Frame([&] { Input::PointerDown(-1, centre); });
    ASSERT_EQ(manager->downObject(), box);
    Object::Destroy(camera);
    // A frame runs between the destruction and the release, so the release meets a manager whose
    // camera is already gone.
    Frame();
    Frame([&] { Input::PointerUp(-1, centre); });
    EXPECT_TRUE(manager->justUp());
    EXPECT_EQ(manager->clickObject(), nullptr);
    // Without a camera there is no ray to cast, so the hit point falls back to the screen
    // position.
    EXPECT_EQ(manager->hitPoint(), Vector3(270, 480, 0));
}

TEST_F(InputManagerTest, UiElementOnTopTakesThePointerFirst) {
    manager->Initialize(camera);
    // The image covers the box as well, so both could answer a press at the centre.
    AddFullScreenImage("Blocker");
    Frame([&] { Input::PointerDown(-1, centre); });
    EXPECT_FALSE(manager->justDown());
    EXPECT_EQ(events.pointer(-1)->pointerCurrentRaycast.gameObject.get()->GetName(), "Blocker");
}

TEST_F(InputManagerTest, RaycastQueryAnswersWithItsOwnBackmostHit) {
    manager->Initialize(camera);
    // Two blank results stand in for hits from other raycasters. The manager must append to them,
    // which makes its own hit the third, with index 2.
    std::vector<engine::RaycastResult> results(2);
    engine::PointerEventData data;
    data.position = {12, 34};
    manager->Raycast(data, results);
    ASSERT_EQ(results.size(), 3u);
    const engine::RaycastResult& hit = results.back();
    EXPECT_EQ(hit.gameObject.get(), manager->gameObject());
    EXPECT_EQ(hit.index, 2.0f);
    EXPECT_EQ(hit.sortingOrder, -32767);
    // The greatest distance and the very low sorting order rank this hit behind others, so the
    // manager gets a pointer that nothing else claims.
    EXPECT_EQ(hit.distance, std::numeric_limits<float>::max());
    EXPECT_EQ(hit.worldNormal, Vector3(0, 1, 0));
    EXPECT_EQ(hit.screenPosition, Vector2(12, 34));
    EXPECT_EQ(manager->eventCamera(), camera);
}

TEST_F(InputManagerTest, PinchKeepsTheDistanceItBeganAt) {
    manager->Initialize(camera);
    std::vector<std::pair<float, float>> distances;
    // Records the previous and current distance after every update. Entry 0 belongs to the single
    // finger and is not compared.
    auto update = [&] {
        manager->UpdateEvent();
        distances.emplace_back(manager->prevPinchDistance(), manager->pinchDistance());
    };
    Frame([] { Input::PointerDown(0, {100, 100}); });
    update();
    EXPECT_FALSE(manager->pinch());
    Frame([] { Input::PointerDown(1, {200, 100}); });
    update();
    EXPECT_TRUE(manager->pinch());
    Frame([] { Input::PointerMove(1, {250, 100}); });
    update();
    // The second finger lands 200 - 100 = 100 away, and both values start there. Moving it to 250
    // makes the current distance 150 while the previous one stays 100.
    EXPECT_EQ(distances[1], std::make_pair(100.0f, 100.0f));
    EXPECT_EQ(distances[2], std::make_pair(100.0f, 150.0f));
    Frame([] { Input::PointerUp(1, {250, 100}); });
    Frame();
    update();
    EXPECT_FALSE(manager->pinch());
}

}  // namespace
