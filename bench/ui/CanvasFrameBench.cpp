#include "RenderBenchScene.h"
#include "UiBenchCanvas.h"

using namespace engine;
using namespace engine::bench;

namespace {

// Layout and the batched triangles of the canvas, no GL.
void BM_CanvasBuildMesh(benchmark::State& state) {
    Time::Reset();
    Screen::SetPhysicalSize(540, 960);
    RegisterUiTypes();
    BenchCanvas bench;
    RenderSystem renderer(Context());
    auto ui = RegisterUi(bench.loop, renderer);
    UiMesh mesh;
    int frame = 0;
    MeasureMedian(
        state, [&] { bench.Animate(frame++); }, [&] { ui->BuildMesh(bench.scene, mesh); });
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
    state.counters["batches"] = static_cast<double>(mesh.batches.size());
}
BENCHMARK(BM_CanvasBuildMesh)->Unit(benchmark::kMicrosecond);

// Build and submit the canvas overlay, ending with glFlush: the CPU side of the UI in a frame.
// llvmpipe rasterises in its own threads; that is waited for outside the measurement.
void BM_CanvasBuildAndSubmit(benchmark::State& state) {
    Time::Reset();
    Screen::SetPhysicalSize(540, 960);
    RegisterUiTypes();
    BenchCanvas bench;
    RenderSystem renderer(Context());
    auto ui = RegisterUi(bench.loop, renderer);
    renderer.RenderFrame(bench.scene);  // targets made, glyphs in the atlas, textures uploaded
    const RenderTargetInfo& targets = renderer.targets();
    OverlayPass pass{targets.size, targets.finalFramebuffer};
    int frame = 0;
    MeasureMedian(
        state,
        [&] {
            glFinish();
            bench.Animate(frame++);
            glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
            glViewport(0, 0, pass.size.width, pass.size.height);
        },
        [&] {
            ui->Draw(bench.scene, pass);
            glFlush();
        });
}
BENCHMARK(BM_CanvasBuildAndSubmit)->Unit(benchmark::kMicrosecond);

// The whole frame the issue asks about: the skinned body, the trails and the canvas, drawn as one
// frame (scene, shadows, overlay) and submitted, ending with glFlush.
void BM_FullFrameWithCanvas(benchmark::State& state) {
    Time::Reset();
    Screen::SetPhysicalSize(540, 960);
    RegisterRenderTypes();
    RegisterUiTypes();
    BenchScene world;
    BenchCanvas canvas(&world.scene);
    RenderSystem renderer(Context());
    auto ui = RegisterUi(canvas.loop, renderer);
    int frame = 0;
    world.WarmUp(renderer, frame);
    MeasureMedian(
        state,
        [&] {
            glFinish();
            world.Animate(frame);
            canvas.Animate(frame++);
            renderer.UpdateEffects(world.scene);
        },
        [&] {
            renderer.RenderFrame(world.scene);
            glFlush();
        });
    state.counters["draws"] = renderer.stats().drawCount;
}
BENCHMARK(BM_FullFrameWithCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
