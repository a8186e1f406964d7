/*
 * Checks that the active quality, the chosen resolution and the window size decide how large and
 * how finely sampled the renderer's buffers are. Each case sets these, renders one frame and then
 * asks GL itself about the buffers. The renderer's own report is compared separately, since GL may
 * allot more samples than requested. A final test changes the settings between frames on one
 * renderer.
 */
#include <epoxy/gl.h>

#include "CaseName.h"
#include "PixelTest.h"

using namespace engine;

// Sizes and sample counts as GL reports them for the renderer's own buffers.
struct QueriedTargets {
    // The shadow map is measured by its width alone.
    int width = 0, height = 0, samples = 0, shadowSize = 0;
    bool separateSceneBuffer = false;
};

// Needs a rendered frame, so that the buffers exist, and the context current. It leaves its own
// texture, renderbuffer or framebuffer bound.
QueriedTargets Query(const RenderTargetInfo& info) {
    QueriedTargets q;
    glBindTexture(GL_TEXTURE_2D, info.finalColorTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &q.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &q.height);
    glBindTexture(GL_TEXTURE_2D, info.shadowTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &q.shadowSize);
    // With multisampling the scene is drawn into a buffer of its own; without it both names are
    // the same framebuffer.
    q.separateSceneBuffer = info.sceneFramebuffer != info.finalFramebuffer;
    if (q.separateSceneBuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, info.sceneColorRenderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &q.samples);
        int width = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        EXPECT_EQ(width, q.width) << "the multisampled buffer has the rendering size";
    } else {
        // GL_SAMPLES describes the framebuffer that is bound, so the binding has to come first.
        glBindFramebuffer(GL_FRAMEBUFFER, info.finalFramebuffer);
        glGetIntegerv(GL_SAMPLES, &q.samples);
    }
    return q;
}

struct QualityCase {
    int msaa;
    int shadowmap;
    float renderScale;
    // A width of 0 means that no resolution is chosen and the window size counts.
    int screenWidth, screenHeight;
    // One expected sample stands for no multisampling, which GL reports as 0.
    int expectWidth, expectHeight, expectSamples;
};

class QualityTargetsTest : public PixelTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTargetsTest, ActiveQualityAndResolutionShapeTheOffscreenBuffers) {
    const QualityCase& c = GetParam();
    AddCamera({0, 0, -5}, Vector3::zero());
    AddMesh(CreateCubeMesh(), Vector3::zero(), Color::white());
    AddSun({45, 30, 0});
    auto quality = std::make_shared<RenderQuality>();
    quality->msaaSampleCount = c.msaa;
    quality->mainLightShadowmapResolution = c.shadowmap;
    quality->renderScale = c.renderScale;
    RenderQuality::SetActive(quality);
    if (c.screenWidth)
        Screen::SetResolution(c.screenWidth, c.screenHeight, true);

    PixelFrame frame = Render();
    QueriedTargets q = Query(renderer->targets());
    // In the last case 91 * 0.5 = 45.5 becomes 46 and 161 * 0.5 = 80.5 becomes 81.
    EXPECT_EQ(q.width, c.expectWidth);
    EXPECT_EQ(q.height, c.expectHeight);
    // GL may grant more samples than asked for (llvmpipe offers 4 only), never fewer.
    if (c.expectSamples == 1)
        EXPECT_EQ(q.samples, 0);
    else
        EXPECT_GE(q.samples, c.expectSamples);
    // This is the renderer's own count, which must match exactly: 2 stays 2 even where GL grants
    // 4, and the 3 that is not offered becomes 1.
    EXPECT_EQ(renderer->targets().samples, c.expectSamples);
    EXPECT_EQ(q.separateSceneBuffer, c.expectSamples > 1);
    EXPECT_EQ(q.shadowSize, c.shadowmap);
    EXPECT_EQ(frame.size.width, c.expectWidth);
    EXPECT_NE(frame.at(c.expectWidth / 2, c.expectHeight / 2), Color32(background)) << "the cube is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QualityTargetsTest,
    ::testing::Values(QualityCase{1, 1024, 1.0f, 0, 0, 160, 120, 1},   // the window's own size
                      QualityCase{2, 512, 1.0f, 0, 0, 160, 120, 2},    //
                      QualityCase{4, 2048, 0.5f, 0, 0, 80, 60, 4},     // render scale below the window
                      QualityCase{4, 256, 1.0f, 90, 160, 90, 160, 4},  // a screen resolution set by the game
                      QualityCase{3, 512, 0.5f, 91, 161, 46, 81, 1}
                      // 3 samples is not offered; sizes round up
                      ),
    [](const auto& info) {
        // Test names must differ from each other, so the name is built from the settings that tell
        // the cases apart.
        const QualityCase& q = info.param;
        return CaseName("msaa", q.msaa, "shadows", q.shadowmap, "scale", q.renderScale, "screen",
                        q.screenWidth, q.screenHeight);
    });

TEST_F(PixelTest, ChangingTheActiveQualityRebuildsTheBuffers) {
    AddCamera({0, 0, -5}, Vector3::zero());
    auto quality = std::make_shared<RenderQuality>();
    RenderQuality::SetActive(quality);
    Render();
    EXPECT_EQ(renderer->targets().samples, 1);
    // The quality object is changed in place without another SetActive, so the renderer has to
    // notice the new values by itself at the next frame.
    quality->msaaSampleCount = 4;
    quality->mainLightShadowmapResolution = 512;
    Render();
    QueriedTargets q = Query(renderer->targets());
    EXPECT_EQ(q.samples, 4);
    EXPECT_EQ(q.shadowSize, 512);
    // The new size stays on the shared context until the next SetUp puts it back.
    context->SetSize({100, 50});
    Render();
    q = Query(renderer->targets());
    EXPECT_EQ(q.width, 100) << "without a chosen resolution the window size is rendered";
    EXPECT_EQ(q.height, 50);
}
