/*
 * Drives the static Input state by hand, as a platform would, and reads it back through the query
 * functions. Each BeginFrame starts a new frame: it expires the down and up flags, settles touch
 * phases and drops ended touches, while held keys and buttons carry over. Keys, mouse and touches
 * each get their own test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // The state is static and outlives a test, so it is cleared on both sides.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyDownAndUpLastOneFrameAndHoldBetween) {
    Input::BeginFrame();
    Input::SetKey(KeyCode::Space, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::SetKey(KeyCode::Space, true);  // a repeat is no new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::SetKey(KeyCode::Space, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Input::BeginFrame();
    Input::PointerDown(-1, {10, 20}, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Input::BeginFrame();
    Input::PointerMove(-1, {30, 40});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    Input::PointerUp(-1, {30, 40}, 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    // Pointer id -1 is the mouse and never counts as a touch.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    Input::BeginFrame();
    Input::PointerDown(0, {100, 100});
    Input::PointerDown(1, {200, 100});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::BeginFrame();
    Input::PointerMove(1, {210, 100});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The delta is the move since the last frame: 210 - 200 = 10.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
    Input::PointerUp(0, {100, 100});
    // An ended touch stays listed until the next BeginFrame, so a reader can still see its Ended
    // phase.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The index is a place in the list, not a finger id: once finger 0 is gone, finger 1 moves
    // from index 1 to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

}  // namespace
