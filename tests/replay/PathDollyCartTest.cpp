/*
 * Places dolly carts on smooth paths and checks the resulting pose and stored position. MakePath
 * and MakeCart only prepare objects; a cart is moved at once by SetCartPosition or by the next
 * Frame(), which also brings m_Position into the path's range. Positions are distances along the
 * path unless a test picks other units.
 */
#include "ReplayCameraFixture.h"

using engine::PositionUnits;

class PathDollyCartTest : public ReplayCameraTest {
protected:
    engine::SmoothPath* MakePath(std::initializer_list<Vector3> points, bool looped) {
        // Filled while asleep, as a loaded level is: an awake path without waypoints is an error.
        auto* object = GameObject::Create("Track");
        object->SetActive(false);
        auto* path = object->AddComponent<engine::SmoothPath>();
        path->m_Looped = looped;
        for (Vector3 point : points)
            path->m_Waypoints.push_back({point, 0.0f});
        object->SetActive(true);
        return path;
    }
    PathDollyCart* MakeCart(engine::CameraPath* path, float position) {
        auto* cart = GameObject::Create("Dolly")->AddComponent<PathDollyCart>();
        cart->m_Path = path;
        cart->m_Position = position;
        return cart;
    }
};

TEST_F(PathDollyCartTest, SitsOnThePathWithItsOffsetHeadingHorizontally) {
    // A climbing straight track: the cart follows it up but only turns about the vertical.
    auto* cart = MakeCart(MakePath({{0, 0, 0}, {10, 10, 0}}, false), 0.0f);
    cart->_offset = {0, 1.5f, 0};
    // The straight track is about 14.14 long, so half is 7.07 and lands on (5, 5, 0); the offset
    // lifts the cart to 6.5.
    float halfway = 0.5f * cart->m_Path->PathLength();
    cart->m_Position = halfway;
    Frame();
    ExpectNear(cart->transform()->position(), {5, 6.5f, 0}, 0.01f);
    ExpectNear(cart->transform()->forward(), {1, 0, 0});
    ExpectNear(cart->transform()->up(), {0, 1, 0});
    EXPECT_NEAR(cart->m_Position, halfway, 1e-4f);
}

TEST_F(PathDollyCartTest, SetCartPositionUsesTheChosenUnits) {
    auto* cart = MakeCart(MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, false), 0.0f);
    cart->m_PositionUnits = PositionUnits::PathUnits;
    // In path units 1 is the second waypoint, at z = 10. The normalized 0.5 below is half of the
    // 30 units of length, z = 15, and not the middle waypoint.
    cart->SetCartPosition(1.0f);
    ExpectNear(cart->transform()->position(), {0, 0, 10}, 0.01f);
    cart->m_PositionUnits = PositionUnits::Normalized;
    cart->SetCartPosition(0.5f);
    ExpectNear(cart->transform()->position(), {0, 0, 15}, 0.05f);
}

TEST_F(PathDollyCartTest, CartWithoutPathKeepsItsPoseAndPosition) {
    // Without a path there is no range to bring 123 into, so the number must survive as it is.
    auto* cart = MakeCart(nullptr, 123.0f);
    cart->transform()->SetPosition({1, 2, 3});
    cart->transform()->SetRotation(Quaternion::Euler(10, 20, 30));
    Frame();
    EXPECT_EQ(cart->m_Position, 123.0f);
    ExpectNear(cart->transform()->position(), {1, 2, 3});
    EXPECT_TRUE(cart->transform()->rotation() == Quaternion::Euler(10, 20, 30));
}

TEST_F(PathDollyCartTest, OutOfRangePositionIsStandardisedOnTheNextFrame) {
    auto* open = MakeCart(MakePath({{0, 0, 0}, {10, 0, 0}}, false), 25.0f);
    auto* looped = MakeCart(MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true), -1.0f);
    // Asked from the path, since a smooth loop through these corners need not be 40 long. The open
    // path clamps 25 to its end at 10, while the loop wraps -1 to one unit before its full length.
    float loopLength = looped->m_Path->PathLength();
    EXPECT_EQ(open->m_Position, 25.0f);
    Frame();
    EXPECT_NEAR(open->m_Position, 10.0f, 1e-3f);
    ExpectNear(open->transform()->position(), {10, 0, 0});
    EXPECT_NEAR(looped->m_Position, loopLength - 1.0f, 1e-3f);
}
