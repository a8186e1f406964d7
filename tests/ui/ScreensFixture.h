/*
 * Builds a scene from JSON composed in code, so screen tests drive a real UiManager without an
 * asset file. ScreensJson() puts the tree together with Element() and Ref(); SetUp() dumps it to
 * text, loads that as a prefab, instantiates it and keeps the root and its UiManager. A test then
 * advances time with Frame() and looks objects up by path with Find() and Shown(). Time, the
 * screen, the data path and the active scene are process-wide, so SetUp() sets them before the
 * prefab is loaded, and TearDown() resets the scene and the screen.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "flow/GameTypes.h"
#include "state/Data.h"
#include "ui/UiManager.h"

// A running scene with a small set of level screens loaded from prefab text: a canvas with the
// label, the retry button, the header, the clear screen and its emblem, the fail screen, the
// replay screen with its next button and the damage image (hidden, as scenes have it). Data
// lives in a persistent data folder named after the test.
class ScreensTest : public ::testing::Test {
protected:
    // The same values as _defaultColor and _replayColor in ScreensJson(); both places have to
    // change together.
    static constexpr Color kDefault{1, 1, 1, 1};
    static constexpr Color kReplay{1, 0.8f, 0.2f, 1};

    void SetUp() override {
        Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(540, 960);
        // The prefab text names components by type string, such as "UiManager", so the types are
        // registered before it is loaded.
        RegisterGameTypes();
        // Under the build's own folder: other checkouts on the machine run the same tests.
        dataDir =
            std::filesystem::current_path() /
            ("screens-data-" + (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                "-" + std::to_string(::getpid())));
        // An earlier process with the same id may have left its folder behind; nothing happens
        // when there is none. Test Foo in process 4242 gets screens-data-Foo-4242.
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        // Instantiate() below is given no scene, so this one is made active first.
        engine::Scene::SetActive(&scene);
        data = std::make_unique<Data>();
        prefab = engine::LoadPrefabText(ScreensJson().dump(), "ScreensTest.prefab.json");
        root = engine::Instantiate(prefab->root(), nullptr);
        ui = root->GetComponent<UiManager>();
    }
    void TearDown() override {
        // Runs while data and prefab still exist; root and ui must not be used after it.
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        // Otherwise the 540 by 960 size would carry over into the next test of the process.
        engine::Screen::Reset();
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(dataDir);
    }

    // Paths count from the "Screens" root, not from the object holding the field: UiLevel on
    // "Level" names its label "Level/Text". Without a type the key is left out, as for
    // _headerRoot.
    static nlohmann::json Ref(const std::string& path, const std::string& type = "") {
        nlohmann::json ref{{"ref", path}};
        if (!type.empty())
            ref["type"] = type;
        return ref;
    }
    static nlohmann::json Element(const std::string& name,
                                  nlohmann::json components = nlohmann::json::array(),
                                  nlohmann::json children = nlohmann::json::array()) {
        // Puts RectTransform ahead of the caller's components, so "Screens" ends up with
        // RectTransform, Canvas, UiManager. The array is a by-value copy, so the caller's own
        // stays as it was.
        components.insert(components.begin(), nlohmann::json::object({{"type", "RectTransform"}}));
        return {{"name", name}, {"components", components}, {"children", children}};
    }
    static nlohmann::json ScreensJson() {
        using nlohmann::json;
        json manager = {{"type", "UiManager"},
                        {"fields",
                         {{"_level", Ref("Level", "UiLevel")},
                          {"_retryButton", Ref("Retry", "DfButton")},
                          {"_headerRoot", Ref("Header")},
                          {"_clearLevel", Ref("Clear", "UiClearLevel")},
                          {"_failLevel", Ref("Fail", "UiFailLevel")},
                          {"_damageImage", Ref("Damage", "Image")},
                          {"_replay", Ref("Replay", "UiReplay")}}}};
        json level = Element("Level",
                             json::array({{{"type", "UiLevel"},
                                           {"fields",
                                            {{"_root", Ref("Level")},
                                             {"_text", Ref("Level/Text", "Text")},
                                             {"_defaultColor", {1, 1, 1, 1}},
                                             {"_replayColor", {1, 0.8, 0.2, 1}}}}}}),
                             json::array({Element("Text", json::array({{{"type", "Text"}}}))}));
        json clear =
            Element("Clear",
                    json::array({{{"type", "UiClearLevel"},
                                  {"fields", {{"_root", Ref("Clear")}, {"_clear", Ref("Clear/Emblem")}}}}}),
                    json::array({Element("Emblem")}));
        json fail =
            Element("Fail", json::array({{{"type", "UiFailLevel"}, {"fields", {{"_root", Ref("Fail")}}}}}));
        json replay = Element(
            "Replay",
            json::array({{{"type", "UiReplay"},
                          {"fields",
                           {{"_root", Ref("Replay", "RectTransform")},
                            {"_nextButton", Ref("Replay/Next", "DfButton")}}}}}),
            json::array({Element("Next", json::array({{{"type", "Image"}}, {{"type", "DfButton"}}}))}));
        json damage =
            Element("Damage", json::array({{{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}));
        // Element() writes just name, components and children, so the flag is added to the
        // finished object.
        damage["active"] = false;
        json screens = Element(
            "Screens", json::array({{{"type", "Canvas"}}, manager}),
            json::array({level, Element("Retry", json::array({{{"type", "Image"}}, {{"type", "DfButton"}}})),
                         Element("Header"), clear, fail, replay, damage}));
        return screens;
    }

    // The path must exist, since the result is dereferenced unchecked: a misspelt one crashes
    // instead of failing an expectation.
    GameObject* Find(const std::string& path) const { return root->transform()->Find(path)->gameObject(); }
    bool Shown(const std::string& path) const { return Find(path)->activeSelf(); }
    void Frame(float dt = 1.0f / 60.0f) { loop.RunFrame(dt); }

    std::filesystem::path dataDir;
    engine::Scene scene{"screens-test"};
    // Built from scene, so it has to stay declared after it.
    engine::FrameLoop loop{scene};
    std::unique_ptr<Data> data;
    std::shared_ptr<Prefab> prefab;
    // Plain pointers into the instantiated tree, set by SetUp(); the fixture does not delete them.
    GameObject* root = nullptr;
    UiManager* ui = nullptr;
};
