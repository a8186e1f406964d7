/*
 * Runs the main scene for a test and gives it the means to drive and read it. SetUp resets the
 * engine's shared state, points it at a fresh data folder and the built content, then instantiates
 * the scene and runs its first frames. Tests then advance time with Frames, press with Tap, and
 * look up columns, buttons and the save file. TearDown undoes the shared state, since it outlives
 * the fixture.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "state/Data.h"
#include "state/FileIoUtil.h"
#include "ui/DebugButton.h"
#include "ui/DebugManager.h"

// The real main scene, running on a 540 x 960 screen with the UI's layout and pointer events,
// in a data folder of its own. A test that wants a release build says so before SetUp.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::isDevelopmentBuild = developmentBuild;
        Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(540, 960);
        engine::Input::Reset();
        RegisterGameTypes();
        dataDir = std::filesystem::current_path() /
                  ("debug-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // The name is free of the suite's name, so an earlier run in this process may have used
        // the same folder; it must start empty.
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        engine::Scene::SetActive(&scene);
        // Layout comes before the events so that a tap is matched against where the buttons are
        // now, including ones added since the last frame.
        loop.AddSystem(engine::FrameLoop::Phase::Input, "ui.events", [this] {
            engine::VerticalLayoutGroup::LayOutAll(scene);
            events.Process(scene);
        });
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        ASSERT_TRUE(prefab);
        main = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
        // The data, game and level are read only after these frames have run; the pointers below
        // depend on that order.
        Frames(3);
        data = main->data();
        ASSERT_TRUE(data && data->game && data->level);
        debug = data->game->debug.get();
        ASSERT_TRUE(debug);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Application::isDevelopmentBuild = false;  // a player's run, as the game starts
        // Waiting comes after the scene is cleared and before the folder is removed, so that no
        // pending save writes into a folder being deleted.
        FileIoUtil::WaitForSaves();
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine::Input::BeginFrame();
            RunFrame();
        }
    }
    // A frame, ended by the layout the drawing would do.
    void RunFrame() {
        loop.RunFrame(1.0f / 60.0f);
        engine::VerticalLayoutGroup::LayOutAll(scene);
    }
    void Tap(Vector2 at) {
        // Press and release fall in the same frame. RunFrame is used rather than Frames, which
        // would begin a new input frame between these events and their handling.
        engine::Input::BeginFrame();
        engine::Input::PointerDown(0, at);
        engine::Input::PointerUp(0, at);
        RunFrame();
    }

    Transform* Column(const char* name) const {
        return main->transform()->Find(std::string("GameManager/DebugManager/Canvas/") + name);
    }
    // The buttons a column holds now (not those on their way out).
    static std::vector<DebugButton*> Buttons(Transform* column) {
        std::vector<DebugButton*> buttons;
        for (int i = 0; i < column->childCount(); ++i) {
            GameObject* child = column->GetChild(i)->gameObject();
            if (!child->IsDestroyRequested())
                buttons.push_back(child->GetComponent<DebugButton>());
        }
        return buttons;
    }
    static std::vector<std::string> Labels(Transform* column) {
        std::vector<std::string> labels;
        for (DebugButton* button : Buttons(column))
            labels.push_back(button->text->text);
        return labels;
    }
    static Vector2 CentreOf(Component* component) {
        // Screen pixels, as Tap takes them, and only as current as the last layout.
        return engine::RectTransform::Of(component->gameObject())->screenRect().center();
    }
    DebugButton* Tool(const std::string& label) const {
        for (DebugButton* button : Buttons(Column("ToolColumn")))
            if (button->text->text == label)
                return button;
        // This failure does not stop the test, so a caller has to check for null before using the
        // button. Labels must match exactly, and the first match wins.
        ADD_FAILURE() << "no tool button " << label;
        return nullptr;
    }
    // The file as the saves asked for so far leave it.
    std::string ReadSave() const {
        FileIoUtil::WaitForSaves();
        std::ifstream in(dataDir / UserData::kPath);
        // A save file that does not exist reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool developmentBuild = true;
    std::filesystem::path dataDir;
    engine::Scene scene{"Main"};
    // Declared after scene because it is built on it: members are made in this order and destroyed
    // in reverse.
    engine::FrameLoop loop{scene};
    engine::EventSystem events;
    // These three point into the running scene: set at the end of SetUp, not to be used once
    // TearDown clears it.
    MainManager* main = nullptr;
    Data* data = nullptr;
    DebugManager* debug = nullptr;
};
