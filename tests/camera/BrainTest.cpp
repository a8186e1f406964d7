/*
 * Checks which virtual camera is live and how a brain carries that camera's view to its own
 * object: at once, through a timed blend, or in the update its method names. Tests build cameras
 * and a brain with the fixture, advance time through Frame, ManualUpdate or UpdateCameras, and
 * compare the result with values worked out by hand. The blend tests start from a brain already
 * settled on A with B waiting at a higher priority, so their first UpdateCameras(0) is the moment
 * of the switch.
 */
#include "CameraFixture.h"

using engine::CameraBlendDefinition;
using engine::CameraBrain;
using engine::Vector3;
using Method = engine::CameraBrain::UpdateMethod;
using Style = engine::CameraBlendDefinition::Style;

TEST_F(CameraTest, LiveCameraIsTheActiveOneOfHighestPriorityLatestWinningTies) {
    auto* low = MakeCamera("Low", {0, 0, 0}, 5);
    auto* first = MakeCamera("First", {1, 0, 0}, 10);
    auto* second = MakeCamera("Second", {2, 0, 0}, 10);
    EXPECT_EQ(engine::VirtualCamera::Live(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(engine::VirtualCamera::Live(), first);
    // Second is now the latest of the tie again, so first has to be re-activated after it to win.
    second->gameObject()->SetActive(true);
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);  // re-activated: now the most recent of the tie
    EXPECT_EQ(engine::VirtualCamera::Live(), first);
    // Disabling the component takes a camera out of the choice just as deactivating its object
    // does, which leaves the one of priority 5.
    first->SetEnabled(false);
    second->SetEnabled(false);
    EXPECT_EQ(engine::VirtualCamera::Live(), low);
    low->gameObject()->SetActive(false);
    EXPECT_EQ(engine::VirtualCamera::Live(), nullptr);
}

TEST_F(CameraTest, ManualBrainMovesTheCameraOnlyOnManualUpdate) {
    auto* brain = MakeBrain(Method::ManualUpdate);
    auto* camera = MakeCamera("Cam", {3, 4, 5});
    Frame();
    Frame();
    ExpectNear(brain->transform()->position(), {0, 0, 0});
    brain->ManualUpdate();
    ExpectNear(brain->transform()->position(), {3, 4, 5});
    camera->transform()->SetPosition({6, 0, 0});
    Frame();
    ExpectNear(brain->transform()->position(), {3, 4, 5});
    brain->ManualUpdate();
    ExpectNear(brain->transform()->position(), {6, 0, 0});
}

TEST_F(CameraTest, AutomaticAndLateBrainsFollowEveryFrame) {
    // Each round builds its own brain and camera; the Clear at its end keeps the first pair from
    // competing with the second.
    for (Method method : {Method::SmartUpdate, Method::LateUpdate}) {
        auto* brain = MakeBrain(method);
        auto* camera = MakeCamera("Cam", {1, 0, 0});
        Frame();
        ExpectNear(brain->transform()->position(), {1, 0, 0});
        camera->transform()->SetPosition({2, 0, 0});
        Frame();
        ExpectNear(brain->transform()->position(), {2, 0, 0});
        scene.Clear();
    }
}

TEST_F(CameraTest, FixedBrainMovesOnlyInFixedSteps) {
    engine::Time::fixedDeltaTime = 0.02f;
    auto* brain = MakeBrain(Method::FixedUpdate);
    MakeCamera("Cam", {1, 0, 0});
    // 0.01 s is less than one fixed step of 0.02 s, so the brain hasn't moved yet. The next 0.015
    // s brings the total to 0.025 s, enough for one step.
    Frame(0.01f);
    ExpectNear(brain->transform()->position(), {0, 0, 0});
    Frame(0.015f);
    ExpectNear(brain->transform()->position(), {1, 0, 0});
}

class BlendTest : public CameraTest {
protected:
    // Brain settled on A; then B, in front of it, takes over.
    void SetUp() override {
        CameraTest::SetUp();
        brain = MakeBrain(Method::ManualUpdate);
        brain->m_DefaultBlend = {Style::EaseInOut, 1.0f};
        a = MakeCamera("A", {0, 0, 0});
        a->m_FieldOfView = 40.0f;
        // The brain must see A before B exists. Without this update it would have no earlier view
        // to blend from and would snap straight to B.
        brain->UpdateCameras(0.0f);
        // Priority 20 beats A's default of 10, so B is live from here on, but the brain notices at
        // its next update.
        b = MakeCamera("B", {10, 0, 0}, 20);
        b->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        b->m_FieldOfView = 60.0f;
    }
    // Steps the brain directly, in equal parts that add up to the given seconds; the frame loop
    // isn't run.
    void Run(float seconds, int steps) {
        for (int i = 0; i < steps; ++i)
            brain->UpdateCameras(seconds / static_cast<float>(steps));
    }

    CameraBrain* brain = nullptr;
    engine::VirtualCamera* a = nullptr;
    engine::VirtualCamera* b = nullptr;
};

TEST_F(BlendTest, DefaultBlendPassesThroughTheMidpoint) {
    brain->UpdateCameras(0.0f);  // the switch: the blend starts at A
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(brain->outputPosition, {0, 0, 0});
    // A linear blend would be at 10 * 0.25 = 2.5 here, so a value under 2 shows the slow start.
    Run(0.25f, 2);
    // Ease-in-out: slower than linear in the first quarter.
    EXPECT_LT(brain->outputPosition.x, 2.0f);
    // Now 0.5 s of 1 s: halfway gives x = 5, a field of view of (40 + 60) / 2 = 50 and a yaw of 45
    // degrees. The uneven step counts also show that the result depends on elapsed time, not on
    // the number of updates.
    Run(0.25f, 3);
    ExpectNear(brain->outputPosition, {5, 0, 0});
    EXPECT_NEAR(brain->outputFieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(brain->transform()->eulerAngles().y, 45.0f, 0.05f);
    Run(0.5f, 3);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(brain->outputPosition, {10, 0, 0});
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(BlendTest, BlendFollowsTheOutgoingCameraWhileItMoves) {
    brain->UpdateCameras(0.0f);
    // A moves after the blend has begun. Half of (0, 10, 0) and half of (10, 0, 0) is (5, 5, 0); a
    // start frozen at the switch would give (5, 0, 0).
    a->transform()->SetPosition({0, 10, 0});
    Run(0.5f, 1);
    ExpectNear(brain->outputPosition, {5, 5, 0});
}

TEST_F(BlendTest, CustomBlendForThePairOverridesTheDefault) {
    // The A-to-B entry is linear over 2 s, so 0.5 s is a quarter of the way, x = 2.5. A cut would
    // already be at 10 and the default blend at 5, so each wrong choice shows.
    brain->m_CustomBlends = {
        {"X", "B", {Style::Cut, 0.0f}}, {"A", "B", {Style::Linear, 2.0f}}, {"", "B", {Style::Cut, 0.0f}}};
    brain->UpdateCameras(0.0f);
    Run(0.5f, 1);
    ExpectNear(brain->outputPosition, {2.5f, 0, 0});
}

TEST_F(BlendTest, CutSnapsToTheNewCamera) {
    // The duration of 1 s has no effect on a cut.
    brain->m_DefaultBlend = {Style::Cut, 1.0f};
    brain->UpdateCameras(0.0f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(brain->outputPosition, {10, 0, 0});
}

TEST_F(BlendTest, RestartedBrainSnapsWithoutBlending) {
    // Switching the brain off and on makes it forget A, so B counts as its first view and there is
    // nothing to blend from.
    brain->SetEnabled(false);
    brain->SetEnabled(true);
    brain->UpdateCameras(0.0f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(brain->outputPosition, {10, 0, 0});
}

TEST_F(BlendTest, InterruptedBlendStartsFromTheCurrentView) {
    brain->UpdateCameras(0.0f);
    Run(0.5f, 1);
    // C outranks B halfway through the blend from A to B. The zero-length update starts the new
    // blend at the view of that moment, (5, 0, 0), rather than at B's (10, 0, 0), so the picture
    // doesn't jump.
    auto* c = MakeCamera("C", {5, 10, 0}, 30);
    (void)c;
    brain->UpdateCameras(0.0f);
    ExpectNear(brain->outputPosition, {5, 0, 0});
    Run(1.0f, 1);
    ExpectNear(brain->outputPosition, {5, 10, 0});
}

TEST(CameraBlendWeights, EveryStyleRunsFromZeroToOne) {
    for (Style style :
         {Style::EaseInOut, Style::EaseIn, Style::EaseOut, Style::HardIn, Style::HardOut, Style::Linear}) {
        CameraBlendDefinition blend{style, 2.0f};
        EXPECT_NEAR(blend.Weight(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(blend.Weight(2.0f), 1.0f, 1e-6f);
        // Past its duration of 2 s the weight stays at 1 instead of running on.
        EXPECT_NEAR(blend.Weight(5.0f), 1.0f, 1e-6f);
        float previous = 0.0f;
        // The weight may stand still but not fall, or the view would move backwards during a
        // blend.
        for (float t = 0.1f; t < 2.0f; t += 0.1f) {
            EXPECT_GE(blend.Weight(t), previous);
            previous = blend.Weight(t);
        }
    }
    EXPECT_NEAR((CameraBlendDefinition{Style::EaseInOut, 2.0f}.Weight(1.0f)), 0.5f, 1e-6f);
}

TEST_F(CameraTest, FollowAndLookAtTargetsPlaceAndAimTheCamera) {
    auto* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({0, 0, 10});
    // A position far from the target shows that following replaces the camera's own place.
    auto* camera = MakeCamera("Cam", {100, 100, 100});
    camera->m_Follow = target;
    camera->m_FollowOffset = {0, 0, -5};
    camera->m_LookAt = target;
    camera->m_LookAtOffset = {0, 5, 0};
    engine::CameraState state = camera->State();
    // The target's (0, 0, 10) plus the follow offset (0, 0, -5).
    ExpectNear(state.position, {0, 0, 5});
    // The aim point is (0, 5, 10); seen from (0, 0, 5) that is (0, 5, 5), hence the direction (0,
    // 1, 1) normalized.
    ExpectNear(state.rotation * Vector3::forward(), Vector3(0, 1, 1).normalized());
}

TEST_F(CameraTest, BrainHandsItsViewToItsHooks) {
    auto* brain = MakeBrain(Method::LateUpdate);
    MakeCamera("Cam", {1, 0, 0})->m_FieldOfView = 35.0f;
    float written = 0.0f;
    int updates = 0;
    // The writer is static and captures this test's locals by reference, so it is reset below
    // before they go out of scope; a later brain update would otherwise use dead references.
    CameraBrain::fieldOfViewWriter = [&](engine::GameObject& object, float fov) {
        EXPECT_EQ(&object, brain->gameObject());
        written = fov;
    };
    brain->onCameraUpdated = [&](const CameraBrain&) { ++updates; };
    Frame();
    CameraBrain::fieldOfViewWriter = nullptr;
    EXPECT_EQ(written, 35.0f);
    EXPECT_EQ(updates, 1);
}

#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"

TEST_F(CameraTest, BrainSetsTheFieldOfViewOfTheRenderCameraBesideIt) {
    auto* brain = MakeBrain(Method::LateUpdate);
    auto* camera = brain->gameObject()->AddComponent<engine::Camera>();
    MakeCamera("Cam", {1, 0, 0})->m_FieldOfView = 35.0f;
    // No writer is set here: the brain finds the render camera on its own object.
    Frame();
    EXPECT_EQ(camera->fieldOfView, 35.0f);
}
#endif
