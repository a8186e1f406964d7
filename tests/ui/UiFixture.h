/*
 * Gives UI tests an active scene and short helpers for building trees of canvases, elements and
 * images. A test starts with AddCanvas and hangs elements below it. No frame runs by itself, so
 * tests call layout, mesh building or event handling directly.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// Builds UI trees in a running scene on a 540 x 960 screen, without drawing.
class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(540, 960);
        engine::RegisterUiTypes();
        engine::Scene::SetActive(&scene);
    }
    // Screen and active scene are process-wide and would carry over into the next test. The
    // objects are cleared while their scene is still active.
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::Screen::Reset();
    }

    engine::Canvas* AddCanvas(const std::string& name, int sortingOrder = 0) {
        auto* canvas = engine::GameObject::Create(name, &scene)->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // An element with its bottom-left corner at (x, y) in its parent's rectangle.
    static engine::GameObject* AddElement(engine::Component* parent, const std::string& name,
                                          engine::Rect at) {
        auto* object = engine::GameObject::Create(name, parent->scene());
        object->transform()->SetParent(parent->transform(), false);
        auto* rect = engine::RectTransform::Of(object);
        // With both anchors on one point, sizeDelta is the size itself, and with the pivot at
        // zero, anchoredPosition is the bottom-left corner. {20, 400, 300, 60} thus covers x 20 to
        // 320 and y 400 to 460.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->sizeDelta = at.size();
        rect->anchoredPosition = at.min();
        return object;
    }
    static engine::Image* AddImage(engine::Component* parent, const std::string& name, engine::Rect at,
                                   engine::Color color = engine::Color::white()) {
        auto* image = AddElement(parent, name, at)->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    engine::Scene scene{"ui-test"};
};
