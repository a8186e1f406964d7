/*
 * Drives PlatformLoop without a window and checks what reaches the scene, the callbacks and the
 * rendered pixels. Each test fills PlatformOptions and builds its own PlatformLoop around the
 * fixture's FrameLoop. In the click test PumpEvents comes before RunFrame in every pass, so that
 * frame's scripted input is in place when the scene updates. Time, Screen, RenderQuality and the
 * active scene are static state, so SetUp resets them before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The headless platform end to end: a script presses a button through Input, the event system
// and the frame loop, and the frame shows the canvas.
class PlatformLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::Reset();
        RenderQuality::SetActive(nullptr);
        Scene::SetActive(&scene);
        // A file per test: CTest runs these side by side.
        scriptFile = std::filesystem::temp_directory_path() /
                     ("slowstrike-script-" +
                      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                       std::to_string(::getpid())) +
                      ".txt");
    }
    void TearDown() override {
        // The test's PlatformLoop was a local, so it is already destroyed when the scene is
        // emptied here.
        scene.Clear();
        Scene::SetActive(nullptr);
        std::filesystem::remove(scriptFile);
        Screen::Reset();
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a PlatformLoop reads it.
    void WriteScript(const std::string& text) { std::ofstream(scriptFile) << text; }

    Button* AddButton(Rect at) {
        auto* canvas = GameObject::Create("Canvas", &scene)->AddComponent<Canvas>();
        auto* object = GameObject::Create("Button", &scene);
        object->transform()->SetParent(canvas->transform(), false);
        auto* rect = RectTransform::Of(object);
        // With both anchors and the pivot on the canvas's bottom-left corner, sizeDelta is the
        // full size and anchoredPosition the lower-left corner: {40, 40, 40, 40} spans 40 to 80 on
        // both axes.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = at.size();
        rect->anchoredPosition = at.min();
        object->AddComponent<Image>()->color = Color::green();
        return object->AddComponent<Button>();
    }

    Scene scene{"platform-test"};
    // Declared after the scene it is built on, so it is also destroyed first.
    FrameLoop loop{scene};
    std::filesystem::path scriptFile;
};

TEST_F(PlatformLoopTest, ScriptedPressClicksAButtonAndTheFrameShowsIt) {
    // Both points lie inside the button's 40 to 80 square, so press and release make one click.
    WriteScript("frame 2 down 60 60\nframe 3 up 62 61\nframe 3 key Space\n");
    PlatformOptions options;
    options.headless = true;
    options.window.width = 120;
    options.window.height = 200;
    options.inputScript = scriptFile.string();
    PlatformLoop platform(loop, options);
    RegisterUiTypes();
    Button* button = AddButton({40, 40, 40, 40});
    std::vector<int> clicksByFrame;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    bool sawSpace = false;
    for (int frame = 0; frame < 5 && platform.PumpEvents(); ++frame) {
        loop.RunFrame(1.0f / 60.0f);
        clicksByFrame.push_back(clicks);
        // GetKeyDown holds only for the frame of the press, so it is gathered in each pass.
        sawSpace = sawSpace || Input::GetKeyDown(KeyCode::Space);
    }
    // Frames count from 0: the press in frame 2 adds nothing, the release in frame 3 clicks. A
    // loop cut short by PumpEvents would leave fewer entries and fail here.
    EXPECT_EQ(clicksByFrame, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_TRUE(sawSpace);
    std::vector<Color32> pixels;
    PixelSize size;
    ASSERT_TRUE(platform.renderer().ReadPixels(pixels, size));
    EXPECT_EQ(size, (PixelSize{120, 200}));
    // Rows run from the bottom up: 60 * 120 + 60 = 7260 is the button's centre, while row 150 is
    // well above its top edge at 80.
    Color32 inside = pixels[static_cast<size_t>(60 * size.width + 60)];
    Color32 outside = pixels[static_cast<size_t>(150 * size.width + 60)];
    EXPECT_GT(inside.g, 200);
    EXPECT_LT(outside.g, 50);
    EXPECT_EQ(platform.window(), nullptr);
    EXPECT_FALSE(platform.quitRequested());
}

TEST_F(PlatformLoopTest, BadScriptStopsTheStartWithItsLine) {
    WriteScript("frame 1 down 1 2\nframe x up\n");
    PlatformOptions options;
    options.headless = true;
    options.inputScript = scriptFile.string();
    try {
        PlatformLoop platform(loop, options);
        FAIL() << "expected InputScriptError";
    } catch (const InputScriptError& error) {
        EXPECT_NE(std::string(error.what()).find(scriptFile.string() + ":2:"), std::string::npos)
            << error.what();
    }
}

// The caller's hook for work of its own runs once per start, before the context the renderer
// draws with exists, with and without drawing.
TEST_F(PlatformLoopTest, WhileOpeningRunsOnceBeforeTheContext) {
    for (bool render : {false, true}) {
        PlatformOptions options;
        options.headless = true;
        options.render = render;
        int calls = 0;
        // Starts true, so a hook that never runs fails this check as well.
        bool rendererBefore = true;
        options.whileOpening = [&] {
            ++calls;
            rendererBefore = RenderSystem::current() != nullptr;
        };
        PlatformLoop platform(loop, options);
        EXPECT_EQ(calls, 1) << "render " << render;
        EXPECT_FALSE(rendererBefore) << "render " << render;
    }
}

}  // namespace
