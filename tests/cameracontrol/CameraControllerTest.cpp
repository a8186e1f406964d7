/*
 * Checks a camera controller that moves a rig and a view towards goals for position, target, up
 * vector and field of view. Each test places the camera through the fixture, builds a controller
 * from it, sets goals, then either steps by time or converges at once. Expected values follow from
 * stiffness times delta time, the share of the remaining way covered in a step.
 */
#include <cmath>
#include <string>

#include "CameraRigFixture.h"

using Pelto::CameraController;

namespace {

using CameraControllerTest = CameraRigTest;

TEST_F(CameraControllerTest, StartsAtTheCameraWithGoalsWhereItIs) {
    Quaternion rotation = Quaternion::Euler(10, 30, 0);
    CameraController controller(PlaceCamera({1, 2, 3}, rotation, 50, 1.5f), *rig->transform(), true);
    Vector3 forward = rotation * Vector3::forward();
    ExpectNear(controller.position, {1, 2, 3});
    ExpectNear(controller.PositionGoal(), {1, 2, 3});
    // The starting target lies one unit ahead of the camera, so the look-at distance begins at 1.
    ExpectNear(controller.target, Vector3(1, 2, 3) + forward);
    ExpectNear(controller.TargetGoal(), Vector3(1, 2, 3) + forward);
    ExpectNear(controller.upVector, rotation * Vector3::up());
    ExpectNear(controller.UpVectorGoal(), rotation * Vector3::up());
    EXPECT_FLOAT_EQ(controller.FieldOfViewGoal(), 50.0f);
    EXPECT_FLOAT_EQ(controller.Stiffness(), 1.0f);
}

struct StepCase {
    std::string name;
    float deltaTime;
    Vector3 position;   // after the step, from (0,0,0) towards (2,0,0)
    Vector3 direction;  // view direction, from +z towards +x
    float distance;     // look-at distance, from 1 towards 3
    Vector3 up;         // from (0,1,0) towards (1,1,0)
};

class ControllerStep : public CameraRigTest, public ::testing::WithParamInterface<StepCase> {};

// In the half_way row the share is 1 * 0.5. Position goes from 0 to 1 on x, and the view direction
// turns 45 of its 90 degrees. The look-at distance goes from 1 to 2, because the goal target
// (5,0,0) is 3 from the goal position (2,0,0). With a share of 2, position, distance and up run
// past their goals, but the direction stops at +x.
TEST_P(ControllerStep, MovesByStiffnessTimesDeltaAndTurnsNoFurtherThanTheGoal) {
    const StepCase& c = GetParam();
    CameraController controller(PlaceCamera({0, 0, 0}, Quaternion::identity(), 60, 1), *rig->transform(),
                                false);
    controller.SetPositionGoal({2, 0, 0});
    controller.SetTargetGoal({5, 0, 0});
    controller.SetUpVectorGoal({1, 1, 0});
    controller.ManualUpdate(c.deltaTime);

    ExpectNear(controller.position, c.position);
    // The target is rebuilt from position, direction and distance; it does not move in a straight
    // line to its goal.
    ExpectNear(controller.target, c.position + c.direction * c.distance);
    ExpectNear(controller.upVector, c.up);
    ExpectNear(rig->transform()->position(), c.position);
    ExpectNear(rig->transform()->forward(), c.direction);
}

const float kHalf = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Steps, ControllerStep,
    ::testing::Values(StepCase{"none", 0.0f, {0, 0, 0}, {0, 0, 1}, 1.0f, {0, 1, 0}},
                      StepCase{"half_way", 0.5f, {1, 0, 0}, {kHalf, 0, kHalf}, 2.0f, {0.5f, 1, 0}},
                      StepCase{"all_the_way", 1.0f, {2, 0, 0}, {1, 0, 0}, 3.0f, {1, 1, 0}},
                      StepCase{"overshoot", 2.0f, {4, 0, 0}, {1, 0, 0}, 5.0f, {2, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraControllerTest, StiffnessScalesTheStep) {
    CameraController controller(PlaceCamera({0, 0, 0}, Quaternion::identity(), 60, 1), *rig->transform(),
                                false);
    // 4 * 0.125 gives a share of one half: position reaches 4 of 8, and the target stays 1 ahead.
    controller.SetStiffness(4);
    controller.SetPositionGoal({0, 0, 8});
    controller.SetTargetGoal({0, 0, 9});
    controller.UpdateInterpolation(0.125f);
    ExpectNear(controller.position, {0, 0, 4});
    ExpectNear(controller.target, {0, 0, 5});
}

TEST_F(CameraControllerTest, FieldOfViewFollowsOnlyWhenAsked) {
    for (bool processFov : {false, true}) {
        SCOPED_TRACE(processFov ? "processFov" : "fixed fov");
        CameraController controller(PlaceCamera({0, 0, 0}, Quaternion::identity(), 60, 1), *rig->transform(),
                                    processFov);
        controller.SetStiffness(2);
        controller.SetFieldOfViewGoal(40);
        controller.UpdateInterpolation(0.1f);
        // The share is 2 * 0.1, so 60 moves a fifth of the way to 40 and gives 56.
        EXPECT_FLOAT_EQ(view.fieldOfView, processFov ? 56.0f : 60.0f);
        controller.Converge();
        // Converge applies the goal even where stepping leaves the field of view alone.
        EXPECT_FLOAT_EQ(view.fieldOfView, 40.0f);
    }
}

TEST_F(CameraControllerTest, ConvergeJumpsToTheGoalsAndKeepsTheRigUpright) {
    CameraController controller(PlaceCamera({0, 0, 0}, Quaternion::identity(), 60, 1), *rig->transform(),
                                false);
    controller.SetPositionGoal({1, 2, 3});
    controller.SetTargetGoal({4, 2, 7});
    controller.SetUpVectorGoal({1, 1, 0});
    controller.Converge();
    ExpectNear(controller.position, {1, 2, 3});
    ExpectNear(controller.target, {4, 2, 7});
    ExpectNear(controller.upVector, {1, 1, 0});
    ExpectNear(rig->transform()->position(), {1, 2, 3});
    // The direction from (1,2,3) to (4,2,7) is (3,0,4).
    ExpectNear(rig->transform()->forward(), Vector3(3, 0, 4).normalized());
    // Turned with world up, not the tilted goal up.
    ExpectNear(rig->transform()->up(), {0, 1, 0});
}

}  // namespace
