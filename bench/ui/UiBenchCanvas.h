/*
 * Builds a small animated canvas for the UI benchmarks, either in a scene of its own or in one
 * lent by the caller, so the UI can be measured alone or on top of a 3D scene. The constructor
 * makes that scene active and fills it; the caller registers the UI on the loop member and calls
 * Animate before each measured frame.
 */
#pragma once

// The UI benchmarks' canvas: 20 moving handle images sharing one sprite and two labels.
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

#include "engine/render/Texture2D.h"

namespace engine::bench {

constexpr int kImages = 20;

// One canvas of 20 images (handles that move every frame, sharing one sprite) and two labels,
// on a 540 x 960 screen.
struct BenchCanvas {
    // Empty when the scene is borrowed. Must stay declared before scene and loop: members are
    // initialised in this order, and scene may bind to *owned.
    std::unique_ptr<Scene> owned;
    Scene& scene;
    FrameLoop loop;
    std::vector<RectTransform*> handles;

    BenchCanvas() : BenchCanvas(nullptr) {}
    // Builds the canvas in the given scene, or in one of its own.
    explicit BenchCanvas(Scene* into)
        : owned(into ? nullptr : std::make_unique<Scene>("ui-bench")),
          scene(into ? *into : *owned),
          loop(scene) {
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
        // A borrowed scene is left untouched and active, since its owner may still be using it.
        if (!owned)
            return;
        scene.Clear();
        Scene::SetActive(nullptr);
    }

    void AddLabel(Canvas* canvas, const char* text, Rect at, int size) {
        auto* object = GameObject::Create("Label", &scene);
        object->transform()->SetParent(canvas->transform(), false);
        auto* rect = RectTransform::Of(object);
        // With both anchors and the pivot in one corner, sizeDelta is the full size and
        // anchoredPosition places that corner. The rectangle {0, 860, 540, 80} thus spans 860 to
        // 940 of the 960 units of height.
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
            // Handles follow an ellipse one radian apart, with centres within 70 to 470 across and
            // 180 to 780 up; handle 0 starts at (470, 480). Time is not advanced here, so sharing
            // a scene that advances it does not count a frame twice.
            float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            handles[static_cast<size_t>(i)]->SetPosition(
                {270 + 200 * std::cos(t), 480 + 300 * std::sin(t), 0});
        }
    }
};

}  // namespace engine::bench
