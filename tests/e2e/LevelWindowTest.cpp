// The first level in a real window (SDL's offscreen driver under ctest, an X11 window under
// xvfb-run) that its player resizes: the level goes on rendering at the window's new size.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"

namespace {

int Brightness(const std::vector<engine::Color32>& pixels, engine::PixelSize size, Vector2 at) {
    int x = std::clamp(static_cast<int>(at.x), 0, size.width - 1);
    int y = std::clamp(static_cast<int>(at.y), 0, size.height - 1);
    const engine::Color32& c =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
    return c.r + c.g + c.b;
}

// The frame as rendered: its size, and the target enemy's chest (dark gear) standing out from
// the sky above it, where the camera projects it on the screen of this size.
void ExpectTheLevelAtSize(LevelSession& session, engine::PixelSize expected, const std::string& moment) {
    SCOPED_TRACE(moment);
    std::vector<engine::Color32> pixels;
    engine::PixelSize size;
    ASSERT_TRUE(session.platform().renderer().ReadPixels(pixels, size));
    EXPECT_EQ(size, expected) << "rendered " << size.width << "x" << size.height;
    EXPECT_EQ(engine::Screen::width(), expected.width);
    Vector2 chest = session.Screen(session.Chest(session.TargetEnemy()));
    int enemy = Brightness(pixels, size, chest);
    int sky = Brightness(pixels, size,
                         {static_cast<float>(size.width) * 0.5f, static_cast<float>(size.height) * 0.97f});
    EXPECT_LT(enemy + 150, sky) << "the enemy's chest at (" << chest.x << ", " << chest.y << ")";
    std::filesystem::path folder = "test-output/level-window";
    std::filesystem::create_directories(folder);
    session.Screenshot((folder / ("resize-" + moment + ".png")).string());
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/window-resize-" + moment + ".png");
}

TEST(LevelWindow, WindowResizeRendersTheLevelAtTheNewSize) {
    LevelSession session("LevelWindowResize", "", true);
    engine::Window* window = session.platform().window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 10);
    engine::PixelSize before = window->drawableSize();
    ExpectTheLevelAtSize(session, before, "before");

    window->Resize({720, 1280});
    session.RunUntil([&] { return !(window->drawableSize() == before); }, 30);
    session.RunUntil([] { return false; }, 3);
    engine::PixelSize after = window->drawableSize();
    ASSERT_FALSE(after == before) << "the window did not take its new size";
    ExpectTheLevelAtSize(session, after, "after");
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
