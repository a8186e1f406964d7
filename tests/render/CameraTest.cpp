/*
 * Checks the camera's picture of the world against numbers worked out by hand: which camera is
 * main, how world points map to pixels and back, and which boxes are in view. The fixture sets a
 * 200 by 100 screen and an active scene before each test and undoes both afterwards, because
 * screen and active scene are global state. Most tests place one camera, project something through
 * it and compare the result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        // Twice as wide as high, so the aspect is 2 and mixing up width and height shows at once.
        Screen::SetPhysicalSize(200, 100);
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
        Screen::Reset();
    }
    Camera* MakeCamera(const std::string& tag, Vector3 position = Vector3::zero(),
                       Quaternion rotation = Quaternion::identity()) {
        auto* object = GameObject::Create("Camera", &scene);
        object->SetTag(tag);
        object->transform()->SetPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>();
    }
    Scene scene{"camera-test"};
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera("Untagged");
    Camera* first = MakeCamera("MainCamera");
    Camera* second = MakeCamera("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // Two ways of dropping out are tried in turn: the component switched off, then the whole
    // object made inactive. Each time the next eligible camera takes over, and null is returned
    // once none is left.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
    // Switched on again so that the null below comes from the destruction and not from the camera
    // still being disabled.
    first->SetEnabled(true);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera leaves the list";
}

TEST_F(CameraTest, AspectAndPixelSizeFollowTheScreenResolution) {
    Camera* camera = MakeCamera("MainCamera");
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // The new resolution replaces the 200 by 100 pixels, and the existing camera follows without
    // being told.
    Screen::SetResolution(90, 160, true);
    EXPECT_EQ(camera->pixelHeight(), 160);
    EXPECT_FLOAT_EQ(camera->aspect(), 90.0f / 160.0f);
}

TEST_F(CameraTest, WorldToScreenPointMeasuresPixelsFromTheBottomLeft) {
    Camera* camera = MakeCamera("MainCamera");
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // fov 60 at distance 10: the view is 2 * 10 * tan 30° = 11.547 high and twice as wide.
    const float half = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // Half the view height is 50 pixels, so one step of half moves a point 50 pixels from the
    // centre (100, 50). Going left by half and down by a quarter of the height gives (50, 25). The
    // third number stays the distance, 10.
    for (const Case& c :
         {Case{{0, 0, 10}, {100, 50, 10}}, Case{{0, half, 10}, {100, 100, 10}},
          Case{{2 * half, 0, 10}, {200, 50, 10}}, Case{{-half, -half * 0.5f, 10}, {50, 25, 10}}}) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
    Camera* camera = MakeCamera("MainCamera", {1, 2, -3}, Quaternion::Euler(20, -35, 5));
    for (Vector3 world : {Vector3(0, 0, 0), Vector3(2, -1, 4), Vector3(-3, 5, 2)}) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        Ray ray = camera->ScreenPointToRay(screen);
        Vector3 toPoint = world - ray.origin;
        // The point lies on the ray: no component across the ray's direction.
        Vector3 across = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
        EXPECT_LT(across.magnitude(), 1e-3f);
        EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.0f);
        // The tolerance is as large as the near distance itself, since off the axis the near plane
        // lies further from the camera than straight ahead.
        EXPECT_NEAR(Vector3::Distance(ray.origin, camera->transform()->position()), camera->nearClipPlane,
                    camera->nearClipPlane)
            << "the ray starts on the near plane";
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_LT(Vector3::Distance(back, world), 1e-3f);
    }
}

TEST_F(CameraTest, ViewMatrixFlipsTheWorldsForwardOntoMinusZ) {
    Camera* camera = MakeCamera("MainCamera", {0, 0, -5});
    // The point is 10 ahead of a camera at z = -5, and view space looks along negative z, hence
    // -10.
    Vector3 ahead = camera->worldToCameraMatrix().MultiplyPoint3x4({0, 0, 5});
    EXPECT_NEAR(ahead.z, -10.0f, 1e-4f);
    Vector3 right = camera->worldToCameraMatrix().MultiplyPoint3x4({1, 0, -5});
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    Vector4 clip = camera->projectionMatrix() * Vector4(ahead, 1.0f);
    EXPECT_GT(clip.w, 0.0f);
    EXPECT_LT(std::fabs(clip.z / clip.w), 1.0f) << "inside the depth range";
}

TEST_F(CameraTest, CanSeeBoxesInsideOrAcrossTheFrustumOnly) {
    Camera* camera = MakeCamera("MainCamera");  // at the origin looking along +Z
    struct Case {
        Vector3 center;
        Vector3 size;
        bool seen;
    };
    // In the last case the centre is out of view: at depth 5 the view reaches about 5 * 0.577 * 2
    // = 5.77 to the side. The box spans x from 1 to 11, so part of it is still seen. The box of
    // size 20 surrounds the camera.
    for (Case c : {Case{{0, 0, 5}, {1, 1, 1}, true}, Case{{0, 0, -5}, {1, 1, 1}, false},
                   Case{{50, 0, 5}, {1, 1, 1}, false}, Case{{0, 0, 5000}, {1, 1, 1}, false},
                   Case{{0, 0, 0}, {20, 20, 20}, true}, Case{{6, 0, 5}, {10, 1, 1}, true}}) {
        EXPECT_EQ(camera->CanSee(Bounds(c.center, c.size)), c.seen)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
}
