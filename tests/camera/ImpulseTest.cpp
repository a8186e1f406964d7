/*
 * Checks camera shake on its way from source to view. A source adds an impulse to the shared
 * ImpulseManager, a listener on a virtual camera adds the manager's displacement to that camera's
 * state, and a brain takes the shaken state over. The fixture clears the manager before each test,
 * since it is a single instance that outlives them. With oscillation off, the expected shake
 * follows from elapsed time, distance and gain alone.
 */
#include "CameraFixture.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/camera/ImpulseListener.h"

using engine::ImpulseManager;
using engine::Vector3;

class ImpulseTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        source = engine::GameObject::Create("Level")->AddComponent<engine::CinemachineImpulseSource>();
        auto& definition = source->m_ImpulseDefinition;
        // No rise, 0.3 s of sustain and 0.2 s of decay: the shake is at full strength at once and
        // over after 0.5 s.
        definition.m_TimeEnvelope = {0.0f, 0.3f, 0.2f};
        // Without oscillation the shake reads as the envelope itself.
        definition.m_FrequencyGain = 0.0f;
        camera = MakeCamera("Cam", {0, 0, -10});
        listener = camera->gameObject()->AddComponent<engine::ImpulseListener>();
    }
    // State() includes the listener's displacement and the transform doesn't, so the difference is
    // the shake alone.
    Vector3 Shake() { return camera->State().position - camera->transform()->position(); }
    // Runs real time in 60 Hz frames.
    void RunReal(float seconds) {
        // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when
        // the product falls just below a whole number.
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames)
            Frame(1.0f / 60.0f);
    }

    engine::CinemachineImpulseSource* source = nullptr;
    engine::VirtualCamera* camera = nullptr;
    engine::ImpulseListener* listener = nullptr;
};

TEST_F(ImpulseTest, ShakeIgnoringTimeScalePlaysItsSustainInRealTime) {
    ImpulseManager::instance().ignoreTimeScale = true;
    engine::Time::timeScale = 0.001f;
    source->GenerateImpulse({2, 3, 0});
    ExpectNear(Shake(), {2, 3, 0});
    RunReal(0.25f);
    ExpectNear(Shake(), {2, 3, 0});  // still in the sustain
    // 0.4 s in all, halfway through the decay, so the shake is weaker but not gone.
    RunReal(0.15f);
    float decaying = Shake().magnitude();
    EXPECT_GT(decaying, 0.0f);
    EXPECT_LT(decaying, Vector3(2, 3, 0).magnitude());
    RunReal(0.15f);  // 0.55 s real: past sustain and decay
    ExpectNear(Shake(), {0, 0, 0});
    // A finished impulse has to leave the manager, not just add zero.
    EXPECT_EQ(ImpulseManager::instance().ActiveImpulseCount(), 0);
}

TEST_F(ImpulseTest, ShakeOnGameTimeStaysSlowedDown) {
    engine::Time::timeScale = 0.001f;
    source->GenerateImpulse({2, 3, 0});
    // One real second at a scale of 0.001 is a mere 0.001 s of game time, still far inside the
    // sustain.
    RunReal(1.0f);
    ExpectNear(Shake(), {2, 3, 0});
    EXPECT_EQ(ImpulseManager::instance().ActiveImpulseCount(), 1);
}

TEST_F(ImpulseTest, ShakeFadesWithDistanceAndScalesWithGain) {
    auto& definition = source->m_ImpulseDefinition;
    // Full strength reaches 5 units, then fades over the next 10. At a distance of 10 that leaves
    // 1 - 5 / 10 = 0.5, and at 16, past 5 + 10, nothing.
    definition.m_ImpactRadius = 5.0f;
    definition.m_DissipationDistance = 10.0f;
    source->GenerateImpulse({1, 0, 0});
    Vector3 origin = source->transform()->position();
    auto& manager = ImpulseManager::instance();
    ExpectNear(manager.DisplacementAt(origin + Vector3(4, 0, 0)), {1, 0, 0});
    ExpectNear(manager.DisplacementAt(origin + Vector3(10, 0, 0)), {0.5f, 0, 0});
    ExpectNear(manager.DisplacementAt(origin + Vector3(16, 0, 0)), {0, 0, 0});
    // Measured flat, a point high above the impulse is right at it.
    ExpectNear(manager.DisplacementAt(origin + Vector3(0, 50, 0), true), {1, 0, 0});
    // The camera is 10 away (half strength), heard at half gain.
    listener->m_Gain = 0.5f;
    // Half strength times half gain is 0.25.
    ExpectNear(Shake(), {0.25f, 0, 0});
}

TEST_F(ImpulseTest, ShakeOscillatesAroundTheRestPosition) {
    source->m_ImpulseDefinition.m_FrequencyGain = 1.0f;
    source->GenerateImpulse({0, 1, 0});
    float lowest = 0.0f;
    float highest = 0.0f;
    // 18 frames of 1/60 s cover the 0.3 s sustain, so the envelope doesn't weaken the swings being
    // measured.
    for (int i = 0; i < 18; ++i) {
        Frame(1.0f / 60.0f);
        lowest = std::min(lowest, Shake().y);
        highest = std::max(highest, Shake().y);
    }
    EXPECT_LT(lowest, -0.3f);
    EXPECT_GT(highest, 0.3f);
}

TEST_F(ImpulseTest, BrainCarriesTheShakeOfItsLiveCamera) {
    auto* brain = MakeBrain(engine::CameraBrain::UpdateMethod::LateUpdate);
    source->GenerateImpulse({0, 2, 0});
    Frame();
    // The camera's own (0, 0, -10) plus the shake (0, 2, 0); one frame is still within the
    // sustain.
    ExpectNear(brain->transform()->position(), {0, 2, -10});
}

TEST(ImpulseEnvelope, RisesHoldsAndFades) {
    // Rises until 0.2 s, holds until 0.5 s and fades until 0.9 s. At 0.7 s half of the 0.4 s fade
    // has passed, hence 0.5.
    engine::ImpulseTimeEnvelope envelope{0.2f, 0.3f, 0.4f};
    EXPECT_EQ(envelope.Value(-0.1f), 0.0f);
    EXPECT_NEAR(envelope.Value(0.1f), 0.5f, 1e-5f);
    EXPECT_EQ(envelope.Value(0.2f), 1.0f);
    EXPECT_EQ(envelope.Value(0.5f), 1.0f);
    EXPECT_NEAR(envelope.Value(0.7f), 0.5f, 1e-5f);
    EXPECT_NEAR(envelope.Value(0.9f), 0.0f, 1e-5f);
    EXPECT_EQ(envelope.Value(1.0f), 0.0f);
    EXPECT_NEAR(envelope.Duration(), 0.9f, 1e-6f);
    // Negative or missing times count as none rather than poisoning the shake.
    engine::ImpulseTimeEnvelope broken{-1.0f, NAN, 0.5f};
    // Without a rise or a hold the envelope starts at full strength and its duration is the 0.5 s
    // fade alone.
    EXPECT_EQ(broken.Value(0.0f), 1.0f);
    EXPECT_NEAR(broken.Duration(), 0.5f, 1e-6f);
}
