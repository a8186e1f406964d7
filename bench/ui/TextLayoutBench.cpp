#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// A label on a scaled canvas whose text changes every frame (a counter), laid out again each
// time: wrapped, shrunk to fit its rectangle by halving over 10 to 120 units, meshed.
void BM_BestFitLabelChangingEveryFrame(benchmark::State& state) {
    Screen::SetPhysicalSize(1080, 2340);
    RegisterUiTypes();
    Scene scene("bench");
    auto* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto* object = GameObject::Create("Label", &scene);
    object->transform()->SetParent(canvas->transform(), false);
    RectTransform::Of(object)->sizeDelta = {520, 136};
    auto* label = object->AddComponent<Text>();
    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 120;
    UiMesh mesh;
    int frame = 0;
    for (auto _ : state) {
        label->text = "关卡" + std::to_string(frame++ % 1000) + " 回放";
        mesh.Clear();
        label->Populate(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["size"] = label->CurrentLayout().fontSize;
    scene.Clear();
}
BENCHMARK(BM_BestFitLabelChangingEveryFrame)->Unit(benchmark::kMicrosecond);

// The same label with its text unchanged: the layout is reused, only the mesh is built.
void BM_BestFitLabelSteady(benchmark::State& state) {
    Screen::SetPhysicalSize(1080, 2340);
    RegisterUiTypes();
    Scene scene("bench");
    auto* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto* object = GameObject::Create("Label", &scene);
    object->transform()->SetParent(canvas->transform(), false);
    RectTransform::Of(object)->sizeDelta = {520, 136};
    auto* label = object->AddComponent<Text>();
    label->text = "关卡12 回放";
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = 120;
    UiMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        label->Populate(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    scene.Clear();
}
BENCHMARK(BM_BestFitLabelSteady)->Unit(benchmark::kMicrosecond);

}  // namespace
