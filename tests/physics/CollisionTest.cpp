/*
 * Drops a ball onto a static ground box and checks resting height, contact events and layer
 * filtering. SetUp builds the ground, the ball and a log component on the ball; tests change
 * layers, positions or body settings, advance the simulation with Steps, then read the log and the
 * transform.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace {

class CollisionTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Centred at -0.5 and 1 high, so the top face is at y = 0 and a ball of radius 0.5 rests
        // at y = 0.5.
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, false, kGround);
        ball = Ball("Ball", {0, 2, 0}, 0.5f);
        ballBody = Body(ball);
        log = ball->AddComponent<ContactLog>();
    }
    static constexpr int kGround = 10;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(CollisionTest, FallingBallLandsOnceAndRests) {
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(log->Count("CollisionExit"), 0);
    const auto* enter = log->First("CollisionEnter");
    EXPECT_EQ(enter->other, "Ground");
    EXPECT_GE(enter->contacts, 1);
    // Seen from the ball, the ground pushes up.
    EXPECT_NEAR(enter->normal.y, 1.0f, 1e-3f);
}

TEST_F(CollisionTest, LiftingTheBallOffEndsTheContact) {
    Steps(100);
    ball->transform()->SetPosition({0, 3, 0});
    // Clears the velocity left from the fall and landing, so the ball starts from rest at its new
    // height.
    ballBody->SetVelocity(Vector3::zero());
    Steps(2);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(CollisionTest, IgnoredLayerPairFallsThrough) {
    ball->SetLayer(13);
    Physics::IgnoreLayerCollision(13, kGround);
    Steps(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
}

// The game moves a killed enemy to a layer the world ignores: the change applies mid-contact.
TEST_F(CollisionTest, LayerChangeAtRunTimeTakesEffect) {
    // Set before the fall, yet the ball still lands, as it is not in layer 13 until later.
    Physics::IgnoreLayerCollision(13, kGround);
    Steps(100);
    ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ball->SetLayer(13);
    Steps(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(CollisionTest, MatrixChangeAfterStartTakesEffect) {
    Steps(100);
    Physics::IgnoreLayerCollision(0, kGround);
    Steps(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

// The parent's scale of 2 doubles the radius of 0.5, so the ball rests with its centre at y = 1.
TEST_F(CollisionTest, ScaledParentScalesTheShape) {
    GameObject* parent = GameObject::Create("Big", &scene);
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetPosition({3, 3, 0});
    GameObject* big = Ball("BigBall", {3, 3, 0}, 0.5f);
    big->transform()->SetParent(parent->transform(), false);
    big->transform()->SetLocalPosition(Vector3::zero());
    Body(big);
    Steps(150);
    EXPECT_NEAR(big->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(big->GetComponent<SphereCollider>()->bounds().extents.x, 1.0f, 1e-4f);
}

TEST_F(CollisionTest, KinematicBodiesDoNotCollideWithStaticOnes) {
    ballBody->isKinematic = true;
    // Half sunk into the ground, so a solver response would show up as movement.
    ball->transform()->SetPosition({0, 0, 0});
    Steps(5);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 0, 0));
}

}  // namespace
