// Each limit of a character joint stops the turn it is meant to stop, at its own angle: the two
// swing limits of an elliptic cone and the two ends of an uneven twist range.
#include <cmath>
#include <string>

#include "CaseName.h"
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"

using namespace engine;

namespace {

struct LimitCase {
    std::string name;
    Vector3 spin;  // the arm's angular velocity, radians per second
    bool twist;    // measure the turn about the arm rather than the arm's lean
    float expected;
};

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::gravity = Vector3::zero();
        auto* shoulder = GameObject::Create("Shoulder", &scene);
        Body(shoulder, true);
        arm = GameObject::Create("Arm", &scene);
        auto* capsule = arm->AddComponent<CapsuleCollider>();
        capsule->direction = 0;
        capsule->radius = 0.05f;
        capsule->height = 0.5f;
        capsule->center = {0.25f, 0, 0};
        armBody = Body(arm, false, 1.0f);
        auto* joint = arm->AddComponent<CharacterJoint>();
        joint->connectedBody = shoulder->GetComponent<Rigidbody>();
        joint->axis = {1, 0, 0};
        joint->swingAxis = {0, 1, 0};
        joint->swing1Limit.limit = 20.0f;
        joint->swing2Limit.limit = 50.0f;
        joint->lowTwistLimit.limit = -10.0f;
        joint->highTwistLimit.limit = 60.0f;
    }

    // Lean: how far the arm's axis has turned away from the shoulder's; twist: its turn about
    // itself, right-handed, as Quaternion::AngleAxis counts it.
    float Angle(bool twist) const {
        Quaternion q = arm->transform()->rotation();
        if (twist)
            return 2.0f * std::atan2(q.x, q.w) * Mathf::Rad2Deg;
        return Vector3::Angle(q * Vector3::right(), Vector3::right());
    }

    GameObject* arm = nullptr;
    Rigidbody* armBody = nullptr;
};

TEST_P(JointLimitTest, StopsTheTurnAtItsLimit) {
    const LimitCase& c = GetParam();
    Steps(1);
    armBody->SetAngularVelocity(c.spin);
    float farthest = 0.0f;
    for (int step = 0; step < 60; ++step) {
        Steps(1);
        float angle = Angle(c.twist);
        if (std::fabs(angle) > std::fabs(farthest))
            farthest = angle;
    }
    EXPECT_NEAR(farthest, c.expected, 3.0f);
    EXPECT_NEAR(Angle(c.twist), c.expected, 3.0f) << "the arm rests against the limit";
}

// An arm found well past a limit, as a hard landing can push it, is back at the limit within one
// step, not over several as pushing it back by velocity alone would take.
TEST_P(JointLimitTest, TakesAnOvershootBackWithinAStep) {
    const LimitCase& c = GetParam();
    Steps(1);
    float beyond = std::fabs(c.expected) + 15.0f;
    arm->transform()->SetRotation(Quaternion::AngleAxis(beyond, c.spin.normalized()));
    Steps(1);
    EXPECT_NEAR(Angle(c.twist), c.expected, 1.5f);
}

// Likewise an arm pulled off the shoulder is put back on it within one step.
TEST_F(JointLimitTest, ClosesAPulledJointWithinAStep) {
    Steps(1);
    arm->transform()->SetPosition({0, 0.1f, 0.1f});
    Steps(1);
    EXPECT_LT(arm->transform()->position().magnitude(), 0.01f);
}

// Turning about the swing axis (y) leans the arm towards z, held by swing1; turning about the
// normal (z) leans it towards y, held by swing2.
INSTANTIATE_TEST_SUITE_P(Limits, JointLimitTest,
                         ::testing::Values(LimitCase{"Swing1", {0, 4, 0}, false, 20.0f},
                                           LimitCase{"Swing2", {0, 0, 4}, false, 50.0f},
                                           LimitCase{"HighTwist", {4, 0, 0}, true, 60.0f},
                                           LimitCase{"LowTwist", {-4, 0, 0}, true, -10.0f}),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
