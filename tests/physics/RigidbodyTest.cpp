/*
 * Checks how a Rigidbody moves: free fall, switching between kinematic and dynamic, the force
 * modes, explosions, poses set by hand and the centre of mass. A test builds an object, gives it a
 * body, runs steps and compares the result with values worked out for a 0.02 s step. Where gravity
 * would blur the numbers it is switched off, for the one body or for the whole world.
 */
#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;

namespace {

// Fifty steps make one second, so the speed is 9.81 and the exact drop 4.905. Adding up velocity
// step by step can differ from that by half of 9.81 * 0.02, about 0.098, which the 0.15 tolerance
// allows.
TEST_F(PhysicsTest, FreeFallFollowsGravity) {
    GameObject* ball = Ball("Ball", {0, 100, 0}, 0.5f);
    Rigidbody* body = Body(ball);
    Steps(50);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(ball->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
}

TEST_F(PhysicsTest, BodyWithoutGravityKeepsItsVelocity) {
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* body = Body(ball);
    body->useGravity = false;
    body->SetVelocity({1, 0, 0});
    Steps(50);
    // One unit per second for one second. The narrow tolerance leaves no room for damping on a
    // default body.
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 0.0f, 1e-5f);
}

// The enemy's death: a kinematic bone, driven by animation, turns dynamic and is flung.
TEST_F(PhysicsTest, KinematicToDynamicKeepsPoseAndTakesTheGivenVelocity) {
    GameObject* bone = Box("Bone", {0, 5, 0}, {0.2f, 0.4f, 0.2f});
    Rigidbody* body = Body(bone, true);
    body->useGravity = false;
    for (int i = 0; i < 10; ++i) {
        bone->transform()->SetPosition({0.1f * static_cast<float>(i), 5, 0});
        Steps(1);
    }
    Quaternion turned = Quaternion::Euler(0, 30, 45);
    bone->transform()->SetPositionAndRotation({1, 5, 0}, turned);
    Steps(1);
    ASSERT_EQ(bone->transform()->position(), Vector3(1, 5, 0));

    // The last animated move was 0.1 in a 0.02 s step, a speed of 5 along x. If the body kept it,
    // x would be near 1.1 after the next step instead of 1. The flag is cleared first, so the
    // velocities are given to a dynamic body.
    body->isKinematic = false;
    body->SetVelocity({0, 0, 2});
    body->SetAngularVelocity(Vector3::zero());
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 2));
    Steps(1);
    EXPECT_NEAR(bone->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bone->transform()->position().z, 2.0f * Time::fixedDeltaTime, 1e-4f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // this allows about half a degree.
    EXPECT_GT(Quaternion::Dot(bone->transform()->rotation(), turned), 0.99999f);
    EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
    // With the step above this makes 25 steps, half a second at speed 2, hence z = 1.
    Steps(24);
    EXPECT_NEAR(bone->transform()->position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicToKinematicFollowsTheTransformAgain) {
    GameObject* bone = Box("Bone", {0, 5, 0}, {0.2f, 0.4f, 0.2f});
    Rigidbody* body = Body(bone);
    Steps(10);
    body->isKinematic = true;
    bone->transform()->SetPosition({3, 3, 3});
    Steps(10);
    // Compared exactly: neither gravity nor the speed from the earlier fall may move the body by
    // any amount once it is kinematic.
    EXPECT_EQ(bone->transform()->position(), Vector3(3, 3, 3));
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after the step, pushing 2 units along x on a 4 kg body
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* body = Body(ball, false, 4.0f);
    body->useGravity = false;
    // Puts the push on a body that has already been stepped; ImpulseBeforeTheFirstStepIsKept
    // covers a push that comes earlier.
    Steps(1);
    body->AddForce({2, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force is divided by mass and scaled by the step: 2 / 4 * 0.02 = 0.01. Acceleration skips the
// mass and gives 0.04, Impulse skips the step and gives 0.5, and VelocityChange skips both and
// gives 2.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f / 4.0f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 2.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 0.5f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ImpulseBeforeTheFirstStepIsKept) {
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* body = Body(ball, false, 2.0f);
    body->useGravity = false;
    // No step has run yet, so the push has to be held until the first one: 4 / 2 kg = 2.
    body->AddForce({0, 0, 4}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForces) {
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* body = Body(ball, true);
    Steps(1);
    body->AddForce({0, 0, 4}, ForceMode::Impulse);
    Steps(5);
    EXPECT_EQ(ball->transform()->position(), Vector3::zero());
}

// Debris of the mesh breaker: pushed away from the centre, less the further it is.
TEST_F(PhysicsTest, ExplosionPushesAwayAndFadesWithDistance) {
    Physics::gravity = Vector3::zero();
    const Vector3 centre{0, 0, 0};
    struct Piece {
        Vector3 position;
        Rigidbody* body;
    };
    std::vector<Piece> pieces;
    // Listed by growing distance, which the falling-speed check below relies on. The last piece,
    // at 5, must stay the only one outside the radius of 4, since the loop leaves it out.
    for (Vector3 position : {Vector3(1, 0, 0), Vector3(0, 0, -2), Vector3(0, 3, 0), Vector3(5, 0, 0)}) {
        GameObject* object = Box("Piece", position, {0.2f, 0.2f, 0.2f});
        pieces.push_back({position, Body(object)});
    }
    Steps(1);
    for (const Piece& piece : pieces)
        piece.body->AddExplosionForce(10.0f, centre, 4.0f, 0.0f, ForceMode::Impulse);
    float previousSpeed = Mathf::Infinity;
    // At mass 1 the expected speeds are 7.5, 5 and 2.5 for distances 1, 2 and 3. They are read
    // with no step in between, so the impulse has to show in velocity() at once.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        Vector3 velocity = pieces[i].body->velocity();
        Vector3 away = (pieces[i].position - centre).normalized();
        EXPECT_GT(Vector3::Dot(velocity.normalized(), away), 0.9999f) << i;
        float distance = pieces[i].position.magnitude();
        EXPECT_NEAR(velocity.magnitude(), 10.0f * (1.0f - distance / 4.0f), 1e-3f) << i;
        EXPECT_LT(velocity.magnitude(), previousSpeed);
        previousSpeed = velocity.magnitude();
    }
    EXPECT_EQ(pieces.back().body->velocity(), Vector3::zero());
    Steps(5);
    EXPECT_GT(pieces[0].body->transform()->position().x, 1.0f);
}

TEST_F(PhysicsTest, ExplosionWithUpwardsModifierLifts) {
    Physics::gravity = Vector3::zero();
    GameObject* object = Box("Piece", {1, 0, 0}, {0.2f, 0.2f, 0.2f});
    Rigidbody* body = Body(object);
    Steps(1);
    // The piece is level with the centre, so any upward speed comes from the modifier of 1. A
    // radius of 0 must still push it, though it lies 1 away.
    body->AddExplosionForce(10.0f, Vector3::zero(), 0.0f, 1.0f, ForceMode::Impulse);
    EXPECT_GT(body->velocity().y, 0.0f);
    EXPECT_GT(body->velocity().x, 0.0f);
}

// A ragdoll bone written back by the world is a child of another: hand-set poses still teleport.
TEST_F(PhysicsTest, PoseSetByHandMovesADynamicBody) {
    GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* body = Body(ball);
    Steps(10);
    ball->transform()->SetPosition({4, 20, 0});
    // Ten steps of falling leave a speed of about 1.96, which would add 0.039 to the next step's
    // drop. From rest that step drops only about 0.004, within the 0.01 allowed.
    body->SetVelocity(Vector3::zero());
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 20.0f, 0.01f);
}

TEST_F(PhysicsTest, CenterOfMassSitsAmongTheColliders) {
    GameObject* object = GameObject::Create("Limb", &scene);
    object->transform()->SetPosition({0, 10, 0});
    auto* box = object->AddComponent<BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {0.2f, 1, 0.2f};
    Rigidbody* body = Body(object);
    Steps(1);
    // The box hangs 0.5 below the object's pivot, and the mass centre has to follow it there. It
    // is compared with the current height because the body has already fallen for one step.
    EXPECT_NEAR(body->worldCenterOfMass().y, object->transform()->position().y - 0.5f, 1e-4f);
}

}  // namespace
