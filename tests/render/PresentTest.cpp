// What a window shows is the finished frame: RenderSystem::Present puts it on the window's
// framebuffer. The "window" here is a framebuffer of our own on the offscreen context, read back
// when the frame is swapped.
#include <gtest/gtest.h>

#include "PixelTest.h"
#include "engine/render/Gl.h"

namespace {

struct PresentCase {
    const char* name;
    engine::PixelSize window;
};

class PresentTest : public PixelTest, public ::testing::WithParamInterface<PresentCase> {
protected:
    // A window whose swap reads back what was presented to it.
    std::unique_ptr<engine::RenderSystem> WindowRenderer(engine::PixelSize size) {
        context->MakeCurrent();
        glGenTextures(1, &windowTexture_);
        glBindTexture(GL_TEXTURE_2D, windowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &windowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTexture_, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        auto offscreen = context;
        auto window = std::make_shared<engine::WindowContext>(engine::WindowContext::Hooks{
            [offscreen] { offscreen->MakeCurrent(); }, [size] { return size; },
            [this, size] {
                shown.size = size;
                shown.pixels.assign(static_cast<size_t>(size.width) * size.height, {});
                glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFramebuffer_);
                glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, shown.pixels.data());
                glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                ++swaps;
            },
            windowFramebuffer_});
        engine::Screen::SetPhysicalSize(size.width, size.height);
        return std::make_unique<engine::RenderSystem>(window);
    }
    void TearDown() override {
        renderer.reset();
        context->MakeCurrent();
        glDeleteFramebuffers(1, &windowFramebuffer_);
        glDeleteTextures(1, &windowTexture_);
        PixelTest::TearDown();
    }

    PixelFrame shown;
    int swaps = 0;

private:
    GLuint windowTexture_ = 0;
    GLuint windowFramebuffer_ = 0;
};

TEST_P(PresentTest, TheWindowShowsTheFinishedFramePixelForPixel) {
    const PresentCase& c = GetParam();
    renderer.reset();
    renderer = WindowRenderer(c.window);
    AddCamera({0, 0, -5}, {0, 0, 0});
    // Off the centre, up and to one side: a picture turned or shifted on its way shows.
    AddMesh(engine::CreateCubeMesh(), {1.0f, 0.8f, 0}, engine::Color::red());
    AddSun({50, 30, 0});
    renderer->Prepare();
    renderer->RenderFrame(scene);
    renderer->Present();
    ASSERT_EQ(swaps, 1);
    SaveForViewing();
    PixelFrame frame = ReadBack();
    ASSERT_EQ(frame.size, c.window);
    ASSERT_EQ(shown.size, c.window);
    int red = 0, differing = 0;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const engine::Color32 a = frame.pixels[i], b = shown.pixels[i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
        red += b.r > b.g + 60 && b.r > b.b + 60;
    }
    EXPECT_EQ(differing, 0);
    // Neither blank nor all cube.
    EXPECT_GT(red, 20);
    EXPECT_LT(red, static_cast<int>(frame.pixels.size()) / 2);
}

const PresentCase kPresentCases[] = {
    {"Landscape", {160, 120}},
    {"Portrait", {90, 160}},
    {"OddSize", {101, 77}},
};

INSTANTIATE_TEST_SUITE_P(Windows, PresentTest, ::testing::ValuesIn(kPresentCases),
                         [](const ::testing::TestParamInfo<PresentCase>& info) { return info.param.name; });

}  // namespace
