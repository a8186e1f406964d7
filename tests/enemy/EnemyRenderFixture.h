/*
 * Adds an offscreen renderer, a UI system, a sun and a visible ground to the enemy scene, so that
 * tests can look at the pixels of a frame. A test adds a camera, poses its enemies, renders, and
 * then reads single pixels at projected screen points or saves the frame as a picture. The screen
 * size is global state, so it is reset before and after each test.
 */
#pragma once

#include <filesystem>

#include "EnemyFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

// The enemy scene drawn offscreen through the real renderer and UI on a portrait screen, lit by a
// sun over a floor, as the game draws it.
class EnemyRenderTest : public EnemyTest {
protected:
    // The pixel lookup also uses the width as its row length, so context, screen and lookup must
    // share these values.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::Screen::Reset();
        context = std::make_shared<engine::OffscreenContext>(engine::PixelSize{kWidth, kHeight});
        engine::Screen::SetPhysicalSize(kWidth, kHeight);
        renderer = std::make_unique<engine::RenderSystem>(context);
        // The UI is tied to both the loop and the renderer, so it is created after them and
        // released before the renderer.
        ui = engine::RegisterUi(loop, *renderer);
        auto* sun = GameObject::Create("Sun", &scene);
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>();
        floor->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            Resources::Load<engine::Mesh>("Meshes/Plane"));
        // The visible ground is an object of its own, so its scale of 20 does not stretch the 40
        // by 40 collider.
        auto* floorLook = GameObject::Create("FloorLook", &scene);
        floorLook->transform()->SetLocalScale({20, 1, 20});
        floorLook->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            Resources::Load<engine::Mesh>("Meshes/Plane"));
        auto* floorRenderer = floorLook->AddComponent<engine::MeshRenderer>();
        floorRenderer->SetSharedMaterial(Resources::Load<engine::Material>("Materials/Ground"));
        floorRenderer->castShadows = false;
    }
    void TearDown() override {
        // Objects go first, while the UI and renderer they may be registered with still exist. The
        // base class clears the scene again, by then already empty.
        scene.Clear();
        ui.reset();
        renderer.reset();
        engine::Screen::Reset();
        EnemyTest::TearDown();
    }

    // The position is set before LookAt, since the rotation depends on where the camera stands.
    engine::Camera* AddCamera(Vector3 position, Vector3 lookAt, float fieldOfView = 50.0f) {
        auto* object = GameObject::Create("Main Camera", &scene);
        object->SetTag("MainCamera");
        object->transform()->SetPosition(position);
        object->transform()->LookAt(lookAt);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->fieldOfView = fieldOfView;
        return camera;
    }

    // Draws a new frame on each call, so changes made since the last one are in the returned
    // pixels.
    std::vector<engine::Color32> Render() {
        renderer->RenderFrame(scene);
        std::vector<engine::Color32> pixels;
        engine::PixelSize size;
        EXPECT_TRUE(renderer->ReadPixels(pixels, size));
        EXPECT_EQ(size.width, kWidth);
        return pixels;
    }
    // Drops the fraction and clamps to the screen, so a point outside it yields the nearest edge
    // pixel, not a read past the buffer. Rows lie one after another: x = 10, y = 2 is index 2 *
    // 360 + 10 = 730.
    static engine::Color32 At(const std::vector<engine::Color32>& pixels, Vector3 screen) {
        int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(screen.y), 0, kHeight - 1);
        return pixels[static_cast<size_t>(y) * kWidth + x];
    }
    // The last frame as a picture in a folder named after the test.
    std::filesystem::path Save(const std::string& name) {
        // A folder per test keeps equal picture names apart; saving the same name again in one
        // test writes to the same path.
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "slowstrike-enemy-render" /
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        std::filesystem::path file = folder / (name + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(file.string()));
        return file;
    }

    // Members are destroyed in reverse order, so even without TearDown the UI would go before the
    // renderer and the renderer before this fixture's hold on the context.
    std::shared_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiSystem> ui;
};
