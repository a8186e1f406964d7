/*
 * Gives rendering tests a scene, an offscreen renderer and helpers to fill the one and read pixels
 * from the other. A test adds a camera, meshes and a sun, calls Render and compares pixels at
 * points projected by the camera. SetUp and TearDown reset the engine's global state, since the
 * graphics context and the static settings outlive a single test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"

// A frame read back from the renderer; (0, 0) is the bottom-left pixel.
struct PixelFrame {
    engine::PixelSize size;
    std::vector<engine::Color32> pixels;

    engine::Color32 at(int x, int y) const {
        // Coordinates outside the frame read the nearest border pixel, so the frame must hold at
        // least one pixel. Rows are stored from the bottom up: (2, 2) in a frame 160 wide is index
        // 2 * 160 + 2 = 322.
        x = std::clamp(x, 0, size.width - 1);
        y = std::clamp(y, 0, size.height - 1);
        return pixels[static_cast<size_t>(y) * size.width + x];
    }
    // The pixel under a screen point (as Camera::WorldToScreenPoint gives it).
    engine::Color32 at(engine::Vector3 screen) const {
        // The fraction is cut off, so 80.9 falls in pixel 80. The depth in z is ignored: a point
        // behind the camera is not told apart.
        return at(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

// Ranges from 0 to 765; alpha does not count.
inline int Brightness(engine::Color32 c) {
    return c.r + c.g + c.b;
}

// Renders scenes offscreen through the real renderer on one EGL surfaceless context per test
// process. Screenshots go to a folder under /tmp for a person to look at.
class PixelTest : public ::testing::Test {
protected:
    static std::shared_ptr<engine::OffscreenContext> SharedContext() {
        // Created on first use and kept until the process ends, so the tests share one context.
        static std::shared_ptr<engine::OffscreenContext> context =
            std::make_shared<engine::OffscreenContext>(engine::PixelSize{160, 120});
        return context;
    }

    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::RenderQuality::SetActive(nullptr);
        engine::RegisterRenderTypes();
        engine::Scene::SetActive(&scene);
        context = SharedContext();
        // An earlier test may have resized the shared context.
        context->SetSize({160, 120});
        // As the platform does for a window: the screen knows its size before the first frame.
        engine::Screen::SetPhysicalSize(160, 120);
        renderer = std::make_unique<engine::RenderSystem>(context);
    }
    void TearDown() override {
        // The objects go while the renderer still exists. The active scene is then cleared because
        // it points to a member of this fixture.
        scene.Clear();
        renderer.reset();
        engine::Scene::SetActive(nullptr);
        engine::Screen::Reset();
        engine::RenderQuality::SetActive(nullptr);
    }

    engine::Camera* AddCamera(engine::Vector3 position, engine::Vector3 lookAt) {
        auto* object = engine::GameObject::Create("Main Camera", &scene);
        object->SetTag("MainCamera");
        object->transform()->SetPosition(position);
        // A camera looking at its own position has no direction, so it keeps its default rotation.
        if (lookAt != position)
            object->transform()->LookAt(lookAt);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        return camera;
    }

    engine::MeshRenderer* AddMesh(std::shared_ptr<engine::Mesh> mesh, engine::Vector3 position,
                                  engine::Color color, const std::string& name = "Mesh") {
        auto* object = engine::GameObject::Create(name, &scene);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        // This local hides the fixture's renderer of the same name. The new material belongs to
        // this mesh, so changing its colour leaves other meshes alone.
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>(name + "Material");
        material->color = color;
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    engine::Light* AddSun(engine::Vector3 euler, float shadowStrength = 1.0f) {
        auto* object = engine::GameObject::Create("Sun", &scene);
        object->transform()->SetEulerAngles(euler);
        auto* light = object->AddComponent<engine::Light>();
        light->shadowStrength = shadowStrength;
        return light;
    }

    PixelFrame Render() {
        // Draws without running the frame loop, so component updates do not happen; tests that
        // need them drive the loop and then call ReadBack.
        renderer->RenderFrame(scene);
        return ReadBack();
    }
    PixelFrame ReadBack() {
        PixelFrame frame;
        EXPECT_TRUE(renderer->ReadPixels(frame.pixels, frame.size));
        return frame;
    }

    // Writes the last frame to /tmp/slowstrike-render/<test name><suffix>.png.
    void SaveForViewing(const std::string& suffix = "") {
        std::filesystem::path folder = "/tmp/slowstrike-render";
        std::filesystem::create_directories(folder);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized tests have a slash in their name, which would otherwise point into a
        // subfolder.
        for (char& c : name)
            if (c == '/')
                c = '_';
        renderer->SaveScreenshot((folder / (name + suffix + ".png")).string());
    }

    engine::Color background{0.1f, 0.2f, 0.4f, 1.0f};
    engine::Scene scene{"render-test"};
    // Declared after the scene because it is built from it.
    engine::FrameLoop loop{scene};
    std::shared_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::RenderSystem> renderer;
};
