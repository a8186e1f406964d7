// CPU cost of one frame: building the draw list and submitting it to GL, for a scene with a
// 60-bone skinned body, 10 trails, a floor and a light with shadows, on the offscreen context.
#include "RenderBenchScene.h"

using namespace engine;
using namespace engine::bench;

namespace {

void BM_BuildDrawList(benchmark::State& state) {
    RegisterRenderTypes();
    Time::Reset();
    BenchScene bench;
    RenderSystem renderer(Context());
    int frame = 0;
    bench.WarmUp(renderer, frame);
    MeasureMedian(
        state,
        [&] {
            bench.Animate(frame++);
            renderer.UpdateEffects(bench.scene);
        },
        [&] { renderer.BuildDrawList(bench.scene); });
    state.counters["vertices"] = static_cast<double>(renderer.drawList().vertices.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Build and submit, ending with glFlush: the CPU side of a frame. GL's own rasterising on
// llvmpipe runs in its threads and is waited for outside the measurement.
void BM_RenderFrameSubmit(benchmark::State& state) {
    RegisterRenderTypes();
    Time::Reset();
    BenchScene bench;
    RenderSystem renderer(Context());
    int frame = 0;
    bench.WarmUp(renderer, frame);
    MeasureMedian(
        state,
        [&] {
            glFinish();
            bench.Animate(frame++);
            renderer.UpdateEffects(bench.scene);
        },
        [&] {
            renderer.RenderFrame(bench.scene);
            glFlush();
        });
    state.counters["draws"] = renderer.stats().drawCount;
}
BENCHMARK(BM_RenderFrameSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace
