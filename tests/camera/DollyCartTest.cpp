/*
 * Checks that a cart advances its position along a path by speed and time and places its object
 * there. Each test makes carts, usually on a path from the fixture, runs frames and compares
 * m_Position, the transform or both. The cases cover open and looped paths, fixed steps, a
 * disabled cart, a missing path and a copied rig.
 */
#include "CameraFixture.h"
#include "engine/camera/DollyCart.h"
#include "engine/core/Instantiate.h"

using engine::DollyCart;
using engine::PositionUnits;
using engine::Vector3;

class DollyCartTest : public CameraTest {
protected:
    // The path may be null; the cart then has nothing to follow.
    DollyCart* MakeCart(engine::CameraPath* path, float speed) {
        auto* cart = engine::GameObject::Create("Cart")->AddComponent<DollyCart>();
        cart->m_Path = path;
        cart->m_Speed = speed;
        return cart;
    }
};

TEST_F(DollyCartTest, MovesAtItsSpeedAndFacesAlongThePath) {
    auto* cart = MakeCart(MakePath({{0, 0, 0}, {0, 0, 10}}, false), 6.0f);
    // 30 frames of 1/60 s make 0.5 s, which at speed 6 is a distance of 3.
    for (int i = 0; i < 30; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_NEAR(cart->m_Position, 3.0f, 1e-3f);
    ExpectNear(cart->transform()->position(), {0, 0, 3}, 0.01f);
    ExpectNear(cart->transform()->forward(), Vector3::forward());
}

TEST_F(DollyCartTest, StopsAtTheEndOfAnOpenPathAndWrapsOnALoop) {
    auto* open = MakeCart(MakePath({{0, 0, 0}, {10, 0, 0}}, false), 60.0f);
    auto* loop = MakeCart(MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true), 0.0f);
    // With speed 0 the wrap alone changes the position: 1.25 rounds of the loop become 0.25. A
    // quarter of this four-sided loop ends near its second waypoint, (10, 0, 0), checked with a
    // looser tolerance.
    loop->m_PositionUnits = PositionUnits::Normalized;
    loop->m_Position = 1.25f;
    // The open cart would cover 60 * 0.25 = 15, more than the path's length of 10, so it stops at
    // 10.
    Frame(0.25f);
    EXPECT_NEAR(open->m_Position, 10.0f, 1e-3f);
    EXPECT_NEAR(loop->m_Position, 0.25f, 1e-3f);
    ExpectNear(loop->transform()->position(), {10, 0, 0}, 0.2f);
}

TEST_F(DollyCartTest, DisabledCartStaysWhereItIs) {
    auto* cart = MakeCart(MakePath({{0, 0, 0}, {0, 0, 10}}, false), 6.0f);
    Frame(0.1f);
    Vector3 before = cart->transform()->position();
    cart->SetEnabled(false);
    Frame(0.1f);
    Frame(0.1f);
    ExpectNear(cart->transform()->position(), before);
}

TEST_F(DollyCartTest, FixedUpdateCartMovesOnlyInFixedSteps) {
    auto* cart = MakeCart(MakePath({{0, 0, 0}, {0, 0, 100}}, false), 1.0f);
    cart->m_UpdateMethod = DollyCart::UpdateMethod::FixedUpdate;
    engine::Time::fixedDeltaTime = 0.02f;
    Frame(0.01f);  // no fixed step yet
    EXPECT_EQ(cart->m_Position, 0.0f);
    // The 0.01 s left from the frame before plus 0.05 s gives 0.06 s, which at speed 1 is a
    // distance of 0.06.
    Frame(0.05f);  // three fixed steps of 0.02 s
    EXPECT_NEAR(cart->m_Position, 0.06f, 1e-4f);
}

TEST_F(DollyCartTest, CartWithoutPathKeepsItsPose) {
    auto* cart = MakeCart(nullptr, 5.0f);
    cart->transform()->SetPosition({1, 2, 3});
    // An arbitrary number: despite a speed of 5, neither it nor the transform may change without a
    // path.
    cart->m_Position = 42.0f;
    Frame();
    EXPECT_EQ(cart->m_Position, 42.0f);
    ExpectNear(cart->transform()->position(), {1, 2, 3});
}

TEST_F(DollyCartTest, CopiedRigFollowsItsOwnPath) {
    auto* rig = engine::GameObject::Create("Rig");
    auto* path = MakePath({{0, 0, 0}, {0, 0, 10}}, false);
    // Path and cart both hang under the rig, so copying the rig copies the two together.
    path->transform()->SetParent(rig->transform());
    auto* cart = MakeCart(path, 0.0f);
    cart->transform()->SetParent(rig->transform());
    // In path units a path of two waypoints ends at 1, so 5 is held at the last waypoint, z = 10.
    // Read as a distance it would give z = 5, so the final check also covers the copied units.
    cart->m_Position = 5.0f;
    cart->m_PositionUnits = PositionUnits::PathUnits;

    auto* copy = engine::Instantiate(rig);
    // Moving just the copy tells the paths apart: a cart still tied to the original path would end
    // at x = 0, not 50.
    copy->transform()->SetPosition({50, 0, 0});
    auto* copiedCart = copy->transform()->Find("Cart")->gameObject()->GetComponent<DollyCart>();
    auto* copiedPath = copy->transform()->Find("Path")->gameObject()->GetComponent<engine::SmoothPath>();
    ASSERT_NE(copiedCart, nullptr);
    EXPECT_EQ(copiedCart->m_Path.get(), copiedPath);
    EXPECT_EQ(copiedCart->m_PositionUnits, PositionUnits::PathUnits);
    EXPECT_EQ(copiedPath->m_Waypoints.size(), 2u);
    Frame();
    ExpectNear(copiedCart->transform()->position(), {50, 0, 10});
}
