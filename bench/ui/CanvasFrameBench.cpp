#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kImages = 20;

// One canvas of 20 images (handles that move every frame, sharing one sprite) and two labels,
// on a 540 x 960 screen.
struct BenchCanvas {
    Scene scene{"ui-bench"};
    FrameLoop loop{scene};
    std::vector<RectTransform*> handles;

    BenchCanvas() {
        Scene::SetActive(&scene);
        auto* canvas = GameObject::Create("Canvas", &scene)->AddComponent<Canvas>();
        auto sprite = std::make_shared<Texture2D>(64, 64, Color32(255, 255, 255, 200));
        for (int i = 0; i < kImages; ++i) {
            auto* object = GameObject::Create("Handle" + std::to_string(i), &scene);
            object->transform()->SetParent(canvas->transform(), false);
            auto* image = object->AddComponent<Image>();
            image->sprite = sprite;
            image->color = Color(0, 1, 0, 0.8f);
            image->SetNativeSize();
            handles.push_back(image->rectTransform());
        }
        AddLabel(canvas, "关卡12", {0, 860, 540, 80}, 48);
        AddLabel(canvas, "レベル: 11\n名前: Stage12", {10, 10, 300, 80}, 24);
    }
    ~BenchCanvas() {
        scene.Clear();
        Scene::SetActive(nullptr);
    }

    void AddLabel(Canvas* canvas, const char* text, Rect at, int size) {
        auto* object = GameObject::Create("Label", &scene);
        object->transform()->SetParent(canvas->transform(), false);
        auto* rect = RectTransform::Of(object);
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = at.size();
        rect->anchoredPosition = at.min();
        auto* label = object->AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->alignment = TextAnchor::MiddleCenter;
    }

    void Animate(int frame) {
        for (int i = 0; i < kImages; ++i) {
            float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            handles[static_cast<size_t>(i)]->SetPosition(
                {270 + 200 * std::cos(t), 480 + 300 * std::sin(t), 0});
        }
    }
};

std::shared_ptr<OffscreenContext> Context() {
    static auto context = std::make_shared<OffscreenContext>(PixelSize{540, 960});
    return context;
}

template <typename Prepare, typename Measured>
void MeasureMedian(benchmark::State& state, Prepare&& prepare, Measured&& measured) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        measured();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
}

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

}  // namespace
