/*
 * Opens a PlatformLoop with a real window and checks both directions of traffic: frames going out
 * and SDL events coming in. The first test draws a red band on a canvas and reads the pixels back
 * to see where it landed. The second pushes synthetic events onto SDL's queue, which the next
 * PumpEvents turns into Input state or into a request to stop.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A real SDL window: under ctest SDL's offscreen driver, under xvfb-run an X11 window.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::Reset();
        RenderQuality::SetActive(nullptr);
        Input::Reset();
        Scene::SetActive(&scene);
    }
    // Objects are cleared while their scene is still the active one, and the static screen and
    // input state is reset for the next test.
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
        Screen::Reset();
        Input::Reset();
    }
    Scene scene{"window-test"};
    FrameLoop loop{scene};
};

TEST_F(WindowTest, OpensPortraitRendersAndReadsAFrameBack) {
    PlatformOptions options;
    options.window.width = 270;
    options.window.height = 480;
    PlatformLoop platform(loop, options);
    ASSERT_NE(platform.window(), nullptr);
    std::printf("video driver: %s\n", platform.window()->videoDriver().c_str());
    PixelSize drawable = platform.window()->drawableSize();
    EXPECT_GT(drawable.height, drawable.width);
    EXPECT_EQ(Screen::physicalWidth(), drawable.width);

    auto* canvas = GameObject::Create("Canvas", &scene)->AddComponent<Canvas>();
    auto* object = GameObject::Create("Band", &scene);
    object->transform()->SetParent(canvas->transform(), false);
    auto* rect = RectTransform::Of(object);
    rect->anchorMin = {0, 0};
    // The anchors span the full width and the lowest quarter, and a zero sizeDelta adds nothing to
    // them. At a height of 480 the band fills rows 0 to 119.
    rect->anchorMax = {1, 0.25f};
    rect->sizeDelta = {0, 0};
    object->AddComponent<Image>()->color = Color::red();

    for (int frame = 0; frame < 3 && platform.PumpEvents(); ++frame)
        loop.RunFrame(1.0f / 60.0f);
    std::vector<Color32> pixels;
    PixelSize size;
    ASSERT_TRUE(platform.renderer().ReadPixels(pixels, size));
    EXPECT_EQ(size, drawable);
    // Rows run from the bottom up, so row 10 lies in the band, while the row 10 below the top edge
    // shows only background.
    EXPECT_GT(pixels[static_cast<size_t>(10 * size.width + size.width / 2)].r, 200);
    EXPECT_LT(pixels[static_cast<size_t>((size.height - 10) * size.width + size.width / 2)].r, 50);
}

TEST_F(WindowTest, QuitEventEndsTheLoopAndMouseEventsReachInput) {
    PlatformOptions options;
    PlatformLoop platform(loop, options);
    // A window manager may still be placing and sizing the window: let it settle first.
    platform.PumpEvents();
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 0;
    click.button.y = 0;  // the window's top-left corner
    // The event carries the id of this window, as a real click on it would.
    click.button.windowID = SDL_GetWindowID(platform.window()->handle());
    SDL_PushEvent(&click);
    EXPECT_TRUE(platform.PumpEvents());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top and Input counts it up from the bottom, so a click at y = 0
    // arrives at about the screen height.
    EXPECT_NEAR(Input::mousePosition().y, static_cast<float>(Screen::height()), 1.0f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // PumpEvents returns false once it meets a quit event, which ends loops that use it as their
    // condition.
    EXPECT_FALSE(platform.PumpEvents());
}

}  // namespace
