/*
 * Checks which trigger and collision events arrive, on which objects and how often. Tests attach a
 * ContactLog to one side or both, move objects or change their state, run frames and then count
 * the entries. The pairs tried include kinematic and static colliders against triggers, a collider
 * on a child object, an object switched off and on, and a trigger that turns solid.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace {

struct SlowMotionCase {
    const char* name;
    float timeScale;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<SlowMotionCase> {};

// A kinematic hit volume driven by its transform passes through a trigger: one enter and one exit
// on both sides, at the steps where the boxes start and stop overlapping, whatever the time scale.
TEST_P(TriggerPassTest, KinematicBodyPassesThroughTriggerOnceEach) {
    Time::timeScale = GetParam().timeScale;
    // The fixed step shrinks with the time scale, so a frame covers the same share of a step in
    // both cases. Left at 0.02, the slow case would need 1200 times as many frames.
    Time::fixedDeltaTime = 0.02f * GetParam().timeScale;
    GameObject* volume = Box("Volume", {0, 0, 0}, {1, 1, 1}, true);
    Body(volume, true);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    GameObject* hand = Box("Hand", {-2, 0, 0}, {0.2f, 0.2f, 0.2f});
    Body(hand, true);
    auto* handLog = hand->AddComponent<ContactLog>();
    constexpr float kStep = 0.02f;
    hand->AddComponent<FixedStepMover>()->offsetPerStep = {kStep, 0, 0};

    // The hand covers 4 units in steps of 0.02, about 200 fixed steps. A frame of 1/60 s is
    // shorter than a step at scale 1, so some frames run none.
    while (hand->transform()->position().x < 2.0f)
        loop.RunFrame(1.0f / 60.0f);

    for (ContactLog* log : {volumeLog, handLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    // The boxes overlap once the hand's centre is within 0.6 of the volume's.
    const auto* enter = handLog->First("TriggerEnter");
    const auto* exit = handLog->First("TriggerExit");
    // Stops here when either event is missing, since both pointers are read below.
    ASSERT_TRUE(enter && exit);
    // The log holds the hand's position at the time of the call. Enter must fall within one step
    // past -0.6 and exit within one step past 0.6; the extra 1e-4 allows for rounding over many
    // additions.
    EXPECT_GT(enter->position.x, -0.6f - 1e-4f);
    EXPECT_LE(enter->position.x, -0.6f + kStep + 1e-4f);
    EXPECT_GT(exit->position.x, 0.6f - 1e-4f);
    EXPECT_LE(exit->position.x, 0.6f + kStep + 1e-4f);
    EXPECT_EQ(volumeLog->First("TriggerEnter")->other, "Hand");
    // The overlap is 1.2 units long, about 60 steps, so 50 leaves a margin.
    int stays = volumeLog->Count("TriggerStay");
    EXPECT_GT(stays, 50);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TriggerPassTest,
                         ::testing::Values(SlowMotionCase{"Normal", 1.0f},
                                           SlowMotionCase{"SetIk", 1.0f / 1200.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticTriggerSeesKinematicBodyButNotStaticCollider) {
    GameObject* volume = Box("Volume", {0, 0, 0}, {1, 1, 1}, true);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    // The wall overlaps the volume as well, but neither has a body, so the single enter has to be
    // the hand's.
    Box("Wall", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* hand = Box("Hand", {-0.2f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Body(hand, true);
    Steps(3);
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(volumeLog->First("TriggerEnter")->other, "Hand");
}

TEST_F(PhysicsTest, EventsReachTheBodyObjectOfAChildCollider) {
    GameObject* bone = GameObject::Create("Bone", &scene);
    Body(bone, true);
    auto* boneLog = bone->AddComponent<ContactLog>();
    GameObject* volume = Box("Volume", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    volume->transform()->SetParent(bone->transform());
    // The volume has no body of its own and belongs to the bone's, so one overlap with the enemy
    // is logged on both objects.
    auto* volumeLog = volume->AddComponent<ContactLog>();
    Box("Enemy", {0.3f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(boneLog->Count("TriggerEnter"), 1);
}

TEST_F(PhysicsTest, DisabledColliderEndsItsPairsWithoutExitAndEntersAgain) {
    GameObject* volume = Box("Volume", {0, 0, 0}, {1, 1, 1}, true);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    GameObject* hand = Box("Hand", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    Body(hand, true);
    Steps(2);
    // Deactivating drops the pair silently, and reactivating starts a new one: two enters and no
    // exit. Code that pairs enters with exits must allow for this.
    hand->SetActive(false);
    Steps(2);
    hand->SetActive(true);
    Steps(2);
    EXPECT_EQ(volumeLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(volumeLog->Count("TriggerExit"), 0);
}

TEST_F(PhysicsTest, TriggerOffMakesTheContactSolid) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundCollider = ground->GetComponent<BoxCollider>();
    groundCollider->isTrigger = true;
    // The ball's lowest point is at -0.1, already inside the ground, so it enters the trigger and
    // goes on sinking.
    GameObject* ball = Ball("Ball", {0, 0.4f, 0}, 0.5f);
    Body(ball);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(5);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    float sunk = ball->transform()->position().y;
    EXPECT_LT(sunk, 0.4f);
    // Lifted clear before the ground turns solid, so the ball does not start inside it: its
    // underside is at 0.1 and the ground's top at 0. It then lands and rests at its radius, 0.5. A
    // single enter also means it never bounced clear and landed again.
    ball->transform()->SetPosition({0, 0.6f, 0});
    groundCollider->isTrigger = false;
    Steps(50);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
