#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// A running scene on a 540 x 960 screen whose frames deliver pointer input through Input and
// the event system in the input phase, as the platform loop does, with physics stepping.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(540, 960);
        engine::Input::Reset();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        engine::Scene::SetActive(&scene);
        loop.AddSystem(engine::FrameLoop::Phase::Input, "ui.events", [this] { events.Process(scene); });
        engine::RegisterPhysics(loop);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    // Runs one frame with the given input, fed before it as the platform would.
    template <typename Feed>
    void Frame(Feed&& feed) {
        engine::Input::BeginFrame();
        feed();
        loop.RunFrame(1.0f / 60.0f);
    }
    void Frame() {
        Frame([] {});
    }

    engine::Image* AddFullScreenImage(const std::string& name) {
        if (!canvas)
            canvas = engine::GameObject::Create("Canvas", &scene)->AddComponent<engine::Canvas>();
        auto* object = engine::GameObject::Create(name, &scene);
        object->transform()->SetParent(canvas->transform(), false);
        engine::RectTransform::Of(object)->Stretch();
        return object->AddComponent<engine::Image>();
    }

    engine::Scene scene{"input-test"};
    engine::FrameLoop loop{scene};
    engine::EventSystem events;
    engine::Canvas* canvas = nullptr;
};
