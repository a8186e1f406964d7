#include <gtest/gtest.h>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

// A shoulder or thigh effector at full weight pins its limb's root where it is told, also while
// another hand reaching too far drags the body after it: the drag must not carry the root away.
TEST(BipedIkRootHold, AFullWeightRootEffectorStaysOnItsTargetWhileAFarHandDragsTheBody) {
    const Pose animated = MakeTestHumanoid();
    const Vector3 farLeft{-1.5f, 1.6f, 0.5f};
    struct Case {
        BipedEffector effector;
        BipedLimb limb;
    };
    const Case cases[] = {{BipedEffector::RightShoulder, BipedLimb::RightArm},
                          {BipedEffector::RightThigh, BipedLimb::RightLeg},
                          {BipedEffector::LeftThigh, BipedLimb::LeftLeg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BipedEffectorName(c.effector)));
        BipedIkSolver solver = MakeSolver(1.0f);
        Drive(solver, BipedLimb::LeftArm, farLeft, 1.0f);
        Vector3 hold = At(animated, LimbJoints(c.limb).root).position;
        solver.effector(c.effector).position = hold;
        solver.effector(c.effector).positionWeight = 1.0f;
        Pose solved = Solve(solver, animated);
        EXPECT_LT(Vector3::Distance(At(solved, LimbJoints(c.limb).root).position, hold), 1e-3f);
        // The hand still pulled the body: the root held against a real drag.
        EXPECT_GT(Vector3::Distance(At(solved, BipedJoint::Pelvis).position, At(animated, BipedJoint::Pelvis).position),
                  0.01f);
    }
}

}  // namespace
}  // namespace engine::test
