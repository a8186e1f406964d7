#include <algorithm>

#include "CoreFixture.h"

using namespace engine;

namespace {

using RoutineTest = CoreTest;

// The name is taken by value because the coroutine outlives the call and needs its own copy, while
// the log is a reference that must outlive the routine. With frames = 2 it logs name0, name1 and,
// on the third step, name.end.
Routine CoCount(std::vector<std::string>& log, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        log.push_back(name + std::to_string(i));
        co_yield nullptr;
    }
    log.push_back(name + ".end");
}

Routine CoOuter(std::vector<std::string>& log) {
    log.push_back("outer.begin");
    co_yield CoCount(log, "inner", 2);
    log.push_back("outer.after");
    co_yield WaitForEndOfFrame{};
    log.push_back("outer.endOfFrame");
}

TEST_F(RoutineTest, SchedulerStepsOncePerFrameAndWaitsForNestedRoutines) {
    std::vector<std::string> log;
    auto* owner = GameObject::Create("owner")->AddComponent<Journal>();
    owner->StartCoroutine(CoOuter(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer.begin", "inner0"})) << "first step at once";
    Frame();
    EXPECT_EQ(log.back(), "inner1");
    Frame();
    // One frame carries several steps: inner ends, outer resumes at once, and its wait for the end
    // of the frame is met within the same Frame() call.
    EXPECT_EQ(log, (std::vector<std::string>{"outer.begin", "inner0", "inner1", "inner.end", "outer.after",
                                             "outer.endOfFrame"}));
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerObject) {
    std::vector<std::string> log;
    GameObject* object = GameObject::Create("owner");
    auto* owner = object->AddComponent<Journal>();
    owner->StartCoroutine(CoCount(log, "c", 10));
    // Deactivation ends the routine for good; reactivating the object does not resume it, so c1 is
    // missing.
    object->SetActive(false);
    object->SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c0"}));

    owner->StartCoroutine(CoCount(log, "d", 10));
    Object::Destroy(object);
    // The destroyed object still lives through this frame, which logs d1; the second frame adds
    // nothing.
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c0", "d0", "d1"}));
}

Routine CoFail() {
    // Yielding first moves the throw out of StartCoroutine and into a later Frame().
    co_yield nullptr;
    throw std::runtime_error("routine failure");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    std::vector<std::string> log;
    auto* owner = GameObject::Create("owner")->AddComponent<Journal>();
    owner->StartCoroutine(CoFail());
    owner->StartCoroutine(CoCount(log, "ok", 3));
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ok0", "ok1", "ok2"}));
}

// Counts the fixed steps it is given.
struct FixedStepCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
    auto* counter = GameObject::Create("physics")->AddComponent<FixedStepCounter>();
    Time::fixedDeltaTime = 0.02f;
    loop.RunFrame(0.1f);  // Start happens in this frame's update, after the fixed steps
    counter->steps = 0;
    loop.RunFrame(0.1f);
    EXPECT_EQ(counter->steps, 5);
    Time::timeScale = 0.1f;
    loop.RunFrame(0.1f);
    loop.RunFrame(0.1f);
    EXPECT_EQ(counter->steps, 6);
    Time::timeScale = 1.0f;
    loop.RunFrame(1.0f / 3.0f);  // capped at 8 steps per frame
    EXPECT_EQ(counter->steps, 6 + 8);
}

// The game scales the fixed step with the time scale. When time slows, the time still owed at
// the old step is worked off a step per frame on top of the frame's own, not in a burst of
// tiny steps within the frame that slows, and none of it is lost.
TEST_F(RoutineTest, AShorterFixedStepSpreadsTheTimeOwedOverFrames) {
    auto* counter = GameObject::Create("physics")->AddComponent<FixedStepCounter>();
    Time::fixedDeltaTime = 0.02f;
    loop.RunFrame(0.1f);    // Start happens in this frame's update, after the fixed steps
    loop.RunFrame(0.035f);  // one step, 15 ms owed
    counter->steps = 0;
    Time::timeScale = 0.05f;
    Time::fixedDeltaTime = 0.001f;
    int most = 0;
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        int before = counter->steps;
        loop.RunFrame(1.0f / 60.0f);
        most = std::max(most, counter->steps - before);
    }
    EXPECT_EQ(most, 2) << "the frame's own step and one step of what is owed";
    // 15 ms owed and 30 frames of 1/60 s at a twentieth of the speed, in steps of 1 ms.
    float owed = 0.015f + kFrames * 0.05f / 60.0f;
    EXPECT_NEAR(counter->steps, owed / 0.001f, 1.0f);
}

}  // namespace
