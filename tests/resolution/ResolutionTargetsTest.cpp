/*
 * Renders a small scene at several chosen resolutions and asks GL for the sizes and sample counts
 * of the buffers behind it. Each step passes a density and a sample count through ChooseResolution
 * and ApplyResolution, renders one frame, then compares the buffers with the choice. The steps
 * share one quality table and one renderer, so buffers must also follow a change from one step to
 * the next.
 */
#include <epoxy/gl.h>

#include "PixelTest.h"
#include "QualityAssets.h"
#include "services/system/AdaptiveResolution.h"

using namespace engine;
using namespace Pelto::HyperCasual;

namespace {

// The renderer's buffers as GL reports them.
struct Buffers {
    int width = 0, height = 0, samples = 0, shadowSize = 0;
};

// Needs a current GL context and a rendered frame. GL answers for whatever is bound, so each
// texture is bound before its query, and these bindings are left in place.
Buffers Query(const RenderTargetInfo& info) {
    Buffers b;
    glBindTexture(GL_TEXTURE_2D, info.finalColorTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &b.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &b.height);
    glBindTexture(GL_TEXTURE_2D, info.shadowTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &b.shadowSize);
    // When both framebuffers are the same there is no separate multisampled buffer to ask, and
    // samples stays 0.
    if (info.sceneFramebuffer != info.finalFramebuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, info.sceneColorRenderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &b.samples);
    }
    return b;
}

// A phone-sized window: what the adaptive resolution chooses is what the renderer allocates.
TEST_F(PixelTest, OffscreenBuffersFollowTheChosenScaleSamplesAndShadowMap) {
    AddCamera({0, 0, -5}, Vector3::zero());
    AddMesh(CreateCubeMesh(), Vector3::zero(), Color::white());
    AddSun({45, 30, 0});
    context->SetSize({1080, 2340});
    Screen::SetPhysicalSize(1080, 2340);
    QualityTable table = ShippedQualityTable();

    struct Step {
        float dpi;
        int msaa;
        int width, height, samples, shadow;
    };
    // At 250 the width is 1080 * 250 / 420 = 642.86, rounded up to 643. At 150 the short side is
    // held at 480, and the unusable count of 3 samples falls back to 1.
    for (const Step& step : {Step{250, 4, 643, 1393, 4, 2048}, Step{150, 3, 480, 1040, 1, 2048},
                             Step{500, 2, 1080, 2340, 2, 4096}}) {
        SCOPED_TRACE(step.dpi);
        ApplyResolution(table, ChooseResolution(table, 480, 1080, 2340, 420, step.dpi, step.msaa));
        PixelFrame frame = Render();
        Buffers b = Query(renderer->targets());
        EXPECT_EQ(b.width, step.width);
        EXPECT_EQ(b.height, step.height);
        EXPECT_EQ(renderer->targets().samples, step.samples);
        // GL may grant more samples than asked for, never fewer; none without a multisampled buffer.
        if (step.samples > 1)
            EXPECT_GE(b.samples, step.samples);
        else
            EXPECT_EQ(b.samples, 0);
        EXPECT_EQ(b.shadowSize, step.shadow);
        EXPECT_EQ(frame.size.width, step.width);
        EXPECT_NE(frame.at(step.width / 2, step.height / 2), Color32(background)) << "the cube is drawn";
    }
}

}  // namespace
