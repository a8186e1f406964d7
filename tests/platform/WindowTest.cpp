#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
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

// The hook for the caller's own work runs between the windowing library's start and the window's.
TEST_F(WindowTest, WhileOpeningRunsOnceAfterTheVideoStartsAndBeforeTheWindow) {
    PlatformOptions options;
    int calls = 0;
    bool videoStarted = false, windowBefore = true;
    options.whileOpening = [&] {
        ++calls;
        videoStarted = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        windowBefore = SDL_GL_GetCurrentWindow() != nullptr;
    };
    PlatformLoop platform(loop, options);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(videoStarted);
    EXPECT_FALSE(windowBefore);
    EXPECT_NE(SDL_GL_GetCurrentWindow(), nullptr);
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

// The window's own size when none is asked for: the largest 9:16 size within 90 % of the usable
// height that fits the usable width, never smaller than a small phone.
TEST(FitPortraitWindow, IsTheLargest916SizeWithinTheUsableArea) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    const Case cases[] = {
        {1920, 1080, 540, 960},    // 90 % of 1080 is 972: sixty 9 x 16 steps
        {2560, 1400, 702, 1248},   // a 1440p display less its task bar
        {3840, 2110, 1062, 1888},  // 4K
        {1080, 1860, 936, 1664},   // a display turned upright
        {1280, 1024, 540, 960},    // too small for 540 x 960 within 90 %: the small phone's size
        {600, 3000, 594, 1056},    // a narrow strip: the width decides
    };
    for (const Case& c : cases) {
        PixelSize size = FitPortraitWindow(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size, (PixelSize{c.width, c.height}))
            << c.usableWidth << "x" << c.usableHeight << " gave " << size.width << "x" << size.height;
        EXPECT_EQ(size.width * 16, size.height * 9);
    }
}

// A window resized by its user: the next frames render the scene at the new drawable size (times
// the render scale), not an upscale of frames of the old size. Cases: the window's own size, a
// chosen lower resolution (as the adaptive resolution picks), and a quality asset's render scale.
struct ResizeCase {
    const char* name;
    float chosenResolution;  // of the window's size, 0: none chosen
    float renderScale;
};

class WindowResizeTest : public WindowTest, public ::testing::WithParamInterface<ResizeCase> {
protected:
    void BuildScene() {
        auto* cameraObject = GameObject::Create("Main Camera", &scene);
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -5});
        cameraObject->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.4f, 1.0f);
        auto* cube = GameObject::Create("Cube", &scene);
        cube->AddComponent<MeshFilter>()->SetSharedMesh(CreateCubeMesh());
        auto* renderer = cube->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("CubeMaterial");
        material->color = Color(0.2f, 1.0f, 0.2f);
        renderer->SetSharedMaterial(material);
        // A sun behind the camera lights the face it sees.
        GameObject::Create("Sun", &scene)->AddComponent<Light>()->shadowStrength = 0.0f;
        // The bottom quarter of the screen, drawn over the scene by the UI.
        auto* canvas = GameObject::Create("Canvas", &scene)->AddComponent<Canvas>();
        auto* band = GameObject::Create("Band", &scene);
        band->transform()->SetParent(canvas->transform(), false);
        auto* rect = RectTransform::Of(band);
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 0.25f};
        rect->sizeDelta = {0, 0};
        band->AddComponent<Image>()->color = Color::red();
    }

    static PixelSize Scaled(PixelSize size, float scale) {
        return {static_cast<int>(std::lround(static_cast<float>(size.width) * scale)),
                static_cast<int>(std::lround(static_cast<float>(size.height) * scale))};
    }

    // The frame's size and what is where in it; written for a person to look at too.
    void ExpectFrame(PlatformLoop& platform, PixelSize expected, const std::string& moment) {
        SCOPED_TRACE(moment);
        std::vector<Color32> pixels;
        PixelSize size;
        ASSERT_TRUE(platform.renderer().ReadPixels(pixels, size));
        EXPECT_EQ(size, expected) << "rendered " << size.width << "x" << size.height;
        EXPECT_EQ(platform.renderer().targets().size, expected);
        auto at = [&](float x, float y) {
            return pixels[static_cast<size_t>(static_cast<int>(y * static_cast<float>(size.height - 1))) *
                              static_cast<size_t>(size.width) +
                          static_cast<size_t>(static_cast<int>(x * static_cast<float>(size.width - 1)))];
        };
        EXPECT_GT(at(0.5f, 0.5f).g, 150) << "the cube in the middle";
        EXPECT_LT(at(0.5f, 0.5f).r, 120);
        EXPECT_GT(at(0.5f, 0.1f).r, 200) << "the band along the bottom";
        EXPECT_GT(at(0.05f, 0.9f).b, 80) << "the sky colour in the top corner";
        EXPECT_LT(at(0.05f, 0.9f).g, 80);
        std::filesystem::path folder = "test-output/window";
        std::filesystem::create_directories(folder);
        platform.renderer().SaveScreenshot(
            (folder / (std::string(GetParam().name) + "-" + moment + ".png")).string());
    }

    static void RunFrames(PlatformLoop& platform, FrameLoop& loop, int count) {
        for (int frame = 0; frame < count && platform.PumpEvents(); ++frame)
            loop.RunFrame(1.0f / 60.0f);
    }
};

TEST_P(WindowResizeTest, WindowResizeRendersTheSceneAtTheNewDrawableSize) {
    const ResizeCase& c = GetParam();
    auto quality = std::make_shared<RenderQuality>();
    quality->renderScale = c.renderScale;
    RenderQuality::SetActive(quality);
    PlatformOptions options;
    options.window.width = 270;
    options.window.height = 480;
    PlatformLoop platform(loop, options);
    BuildScene();
    RunFrames(platform, loop, 2);
    PixelSize before = platform.window()->drawableSize();
    if (c.chosenResolution > 0.0f) {
        Screen::SetResolution(
            static_cast<int>(std::lround(static_cast<float>(before.width) * c.chosenResolution)),
            static_cast<int>(std::lround(static_cast<float>(before.height) * c.chosenResolution)), true);
    }
    float scale = (c.chosenResolution > 0.0f ? c.chosenResolution : 1.0f) * c.renderScale;
    RunFrames(platform, loop, 2);
    ExpectFrame(platform, Scaled(before, scale), "before");

    platform.window()->Resize({360, 640});
    // The window manager and the driver report the new size within a few frames.
    for (int frame = 0; frame < 30 && platform.window()->drawableSize() == before; ++frame)
        RunFrames(platform, loop, 1);
    RunFrames(platform, loop, 2);
    PixelSize after = platform.window()->drawableSize();
    ASSERT_NE(after, before) << "the window did not take its new size";
    EXPECT_EQ(Screen::physicalWidth(), after.width);
    ExpectFrame(platform, Scaled(after, scale), "after");
}

const ResizeCase kResizeCases[] = {
    {"AtTheWindowsOwnSize", 0.0f, 1.0f},
    {"AtAChosenResolution", 0.5f, 1.0f},
    {"TimesTheRenderScale", 0.0f, 0.5f},
};
INSTANTIATE_TEST_SUITE_P(Cases, WindowResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
