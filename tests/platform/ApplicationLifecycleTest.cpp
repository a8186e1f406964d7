// The application going to the background and back, as a script (or the window) reports it,
// reaches every active behaviour once per change, focus and pause in the order phones use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/InputScript.h"

using namespace engine;

namespace {

// One list for all listeners, so it keeps the order between pause and focus calls. It outlives
// each test and has to be cleared.
std::vector<std::string> calls;

class Listener : public Behaviour {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

class ApplicationLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        ApplicationLifecycle::Reset();
        Scene::SetActive(&scene);
        GameObject::Create("listener", &scene)->AddComponent<Listener>();
        // The inactive listener writes to the same list, so a call that reached it would show up
        // as a doubled entry.
        GameObject* asleep = GameObject::Create("asleep", &scene);
        asleep->AddComponent<Listener>();
        asleep->SetActive(false);
        loop.RunFrame(0.016f);
    }
    // The lifecycle state is static and would carry over to the next test. The scene is emptied
    // while it is still the active one.
    void TearDown() override {
        ApplicationLifecycle::Reset();
        scene.Clear();
        Scene::SetActive(nullptr);
    }
    Scene scene{"lifecycle"};
    FrameLoop loop{scene};
};

TEST_F(ApplicationLifecycleTest, AScriptedPauseAndResumeReachActiveBehavioursOncePerChange) {
    auto script =
        InputScript::Parse("frame 1 pause\nframe 2 pause\nframe 3 resume\nframe 4 resume\n", "bg.txt");
    std::vector<std::vector<std::string>> perFrame;
    for (int frame = 0; frame < 5; ++frame) {
        // Cleared before the script is fed, so each perFrame entry holds just that frame's calls.
        // Feed comes before RunFrame, so an event is seen in the frame it is scripted for, counted
        // from 0 at the first Feed.
        calls.clear();
        script.Feed();
        loop.RunFrame(0.016f);
        perFrame.push_back(calls);
        if (frame == 1) {
            EXPECT_TRUE(ApplicationLifecycle::paused());
        }
    }
    using Calls = std::vector<std::string>;
    // One scripted pause gives both blur and pause, and resume undoes them in reverse order. The
    // repeats in frames 2 and 4 change nothing and stay silent.
    EXPECT_EQ(perFrame, (std::vector<Calls>{{}, {"blur", "pause"}, {}, {"resume", "focus"}, {}}));
    EXPECT_FALSE(ApplicationLifecycle::paused());
    EXPECT_TRUE(ApplicationLifecycle::focused());
}

TEST_F(ApplicationLifecycleTest, FocusAndPauseChangeOnTheirOwn) {
    ApplicationLifecycle::SetFocused(false);  // another window took the focus
    ApplicationLifecycle::SetFocused(false);
    ApplicationLifecycle::SetPaused(true);  // then the window was minimised
    ApplicationLifecycle::EnterForeground();
    // The second SetFocused changes nothing, and pausing when focus is already lost adds no second
    // blur. EnterForeground restores both, resume first. No frame runs in this test, so the calls
    // arrive while the setters run.
    EXPECT_EQ(calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

}  // namespace
