/*
 * Casts rays at a fixed row of boxes along +z and checks what is hit, how far away, and with which
 * layer mask and trigger mode. RaycastTest builds the row, and RaycastMaskTest derives from it to
 * run one ray through a table of masks. No test here runs a step, so a ray has to see colliders as
 * they were just created, parented or moved.
 */
#include "PhysicsFixture.h"

#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +z from the origin: a player part at 3, the ground at 6, a trigger at 1.
        Box("Player", {0, 0, 3}, {1, 1, 1}, false, kPlayer);
        Box("Ground", {0, 0, 6}, {1, 1, 1}, false, kGround);
        Box("Volume", {0, 0, 1}, {1, 1, 0.2f}, true, kGround);
        Box("Far", {0, 0, 5000}, {10, 10, 10}, false, kFar);
    }
    static constexpr int kGround = 10;
    static constexpr int kPlayer = 12;
    static constexpr int kFar = 20;
};

struct MaskCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

class RaycastMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, SeesOnlyTheMaskedLayers) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    bool hitSomething = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, c.mask, c.triggers);
    // On a miss the hit must come back without a collider too. The early return keeps the null
    // name out of the comparison below.
    if (!c.expected) {
        EXPECT_FALSE(hitSomething);
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(hitSomething);
    EXPECT_EQ(hit.collider->gameObject()->GetName(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTest,
    ::testing::Values(
        MaskCase{"GroundOnly", 1 << 10, QueryTriggerInteraction::Ignore, "Ground", 5.5f},
        MaskCase{"GroundWithTriggers", 1 << 10, QueryTriggerInteraction::Collide, "Volume", 0.9f},
        MaskCase{"PlayerOnly", 1 << 12, QueryTriggerInteraction::UseGlobal, "Player", 2.5f},
        MaskCase{"Everything", LayerMask::Everything, QueryTriggerInteraction::Ignore, "Player", 2.5f},
        MaskCase{"FarAwayUnlimited", 1 << 20, QueryTriggerInteraction::Ignore, "Far", 4995.0f},
        MaskCase{"Nothing", LayerMask::Nothing, QueryTriggerInteraction::Collide, nullptr, 0.0f},
        MaskCase{"EmptyLayer", 1 << 3, QueryTriggerInteraction::Collide, nullptr, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, MaxDistanceStopsTheRay) {
    RaycastHit hit;
    // Ground's near face is at 5.5, between the two lengths tried. Ignore is needed because
    // Volume, on the same layer, would be hit at 0.9.
    EXPECT_FALSE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 5.0f, 1 << kGround, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 6.0f, 1 << kGround, QueryTriggerInteraction::Ignore));
}

TEST_F(RaycastTest, FindsTheChildColliderOfABody) {
    GameObject* body = GameObject::Create("Body", &scene);
    body->transform()->SetPosition({10, 0, 0});
    Body(body, true);
    GameObject* left = Box("Left", {10, 0, 2}, {1, 1, 1});
    GameObject* right = Box("Right", {10, 0, 4}, {1, 1, 1});
    // The boxes were placed in world space first, and the ray at x = 10 finds them only if
    // parenting keeps that pose. Coming from z = 10 it meets Right's face at 4.5 before Left.
    // Neither box has its own body, so the hit reports the parent's.
    left->transform()->SetParent(body->transform());
    right->transform()->SetParent(body->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(RaycastTest, ObjectMovedThisFrameIsHitWhereItIsNow) {
    // The player is the first root because SetUp creates it first; keep that order.
    GameObject* player = scene.GetRootGameObjects().front();
    player->transform()->SetPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, 1 << kPlayer));
    // The near face is now at 2 - 0.5 = 1.5. The pose before the move would give 2.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RaycastTest, ZeroDirectionHitsNothing) {
    RaycastHit hit;
    // The row of boxes is in the scene, so the miss comes from the zero direction and not from an
    // empty world.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
}

}  // namespace
