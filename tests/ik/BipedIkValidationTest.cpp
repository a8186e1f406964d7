/*
 * Checks that a biped IK job refuses bad settings, bad poses, wrong buffer sizes and a missing
 * joint before it solves anything. A table drives the first test: each row spoils one input of a
 * freshly made solver and pose, then Validate must return a message holding the row's text and Run
 * must throw on the same job. The other tests build jobs in place and look only at Validate,
 * ending with default settings that must pass.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct BadInput {
    const char* expected;  // the part of the message that names what and where
    // A plain function pointer, so a row's lambda cannot capture anything; it is handed both
    // inputs and changes the one its row is about.
    void (*spoil)(BipedIkSolver&, Pose&);
};

const BadInput kBadInputs[] = {
    {"left hand effector position weight is 1.5",
     [](BipedIkSolver& s, Pose&) { s.effector(BipedEffector::LeftHand).positionWeight = 1.5f; }},
    {"right foot effector rotation weight is -0.1",
     [](BipedIkSolver& s, Pose&) { s.effector(BipedEffector::RightFoot).rotationWeight = -0.1f; }},
    {"right hand effector maintain-relative-position weight is nan",
     [](BipedIkSolver& s, Pose&) {
         // NaN compares false against both ends of a range, so a check of the form "below 0 or
         // above 1" would let it through; this row demands that it is caught.
         s.effector(BipedEffector::RightHand).maintainRelativePositionWeight = kNaN;
     }},
    {"body effector has target position (0, inf, 0)",
     [](BipedIkSolver& s, Pose&) {
         s.effector(BipedEffector::Body).position = {0.0f, kInfinity, 0.0f};
     }},
    {"left thigh effector has target rotation (0, 0, 0, 2)",
     [](BipedIkSolver& s, Pose&) {
         // This quaternion has length 2 where a rotation needs length 1. The weight is raised as
         // well, so that the rotation is one the effector asks for.
         s.effector(BipedEffector::LeftThigh).rotation = {0.0f, 0.0f, 0.0f, 2.0f};
         s.effector(BipedEffector::LeftThigh).rotationWeight = 1.0f;
     }},
    {"right leg chain pull is 2", [](BipedIkSolver& s, Pose&) { s.chain(BipedLimb::RightLeg).pull = 2.0f; }},
    {"left arm chain has bend hint",
     [](BipedIkSolver& s, Pose&) { s.chain(BipedLimb::LeftArm).bendHint.x = kNaN; }},
    {"iterations is -1", [](BipedIkSolver& s, Pose&) { s.iterations = -1; }},
    {"upper chest bend stiffness is 1.2",
     [](BipedIkSolver& s, Pose&) { s.bend(BipedBendBone::UpperChest).stiffness = 1.2f; }},
    {"left clavicle bend limit is -5; it must lie in [0, 180] degrees",
     [](BipedIkSolver& s, Pose&) { s.bend(BipedBendBone::LeftClavicle).maxAngle = -5.0f; }},
    {"neck bend limit is inf",
     [](BipedIkSolver& s, Pose&) { s.bend(BipedBendBone::Neck).maxAngle = kInfinity; }},
    {"head effector has target position (nan, 0, 0)",
     [](BipedIkSolver& s, Pose&) { s.effector(BipedEffector::Head).position.x = kNaN; }},
    {"animated pose joint left calf has position",
     [](BipedIkSolver&, Pose& p) { At(p, BipedJoint::LeftCalf).position.y = kNaN; }},
    {"animated pose joint chest has rotation (0, 0, 0, 0), which is not a unit quaternion",
     [](BipedIkSolver&, Pose& p) {
         At(p, BipedJoint::Chest).rotation = {0.0f, 0.0f, 0.0f, 0.0f};
     }},
};

TEST(BipedIkValidation, BadInputIsRefusedNamingWhatAndWhere) {
    for (const BadInput& bad : kBadInputs) {
        SCOPED_TRACE(bad.expected);
        // Solver and pose are made anew for each row, so one row's damage cannot set off the
        // message another row expects.
        BipedIkSolver solver = MakeSolver(1.0f);
        Pose animated = MakeTestHumanoid();
        bad.spoil(solver, animated);
        Pose solved{};
        BipedIkJob job{&solver, animated, solved};
        std::optional<std::string> error = job.Validate();
        // Stops here when there is no message, because the next line dereferences the optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(bad.expected), std::string::npos) << *error;
        EXPECT_THROW(job.Run(), std::invalid_argument);
    }
}

TEST(BipedIkValidation, WrongBufferSizesAndMissingSettingsAreRefused) {
    BipedIkSolver solver;
    Pose animated = MakeTestHumanoid();
    std::array<JointPose, 3> tooSmall{};
    EXPECT_NE(BipedIkJob({nullptr, animated, tooSmall}).Validate()->find("no solver settings"),
              std::string::npos);
    // The buffers trade places: the short one is now the input and the full pose serves as output,
    // so only the input has the wrong size.
    EXPECT_NE(BipedIkJob({&solver, tooSmall, animated})
                  .Validate()
                  ->find("animated pose has 3 joints; it must have 20"),
              std::string::npos);
    EXPECT_NE(BipedIkJob({&solver, animated, tooSmall}).Validate()->find("solved pose has room for 3 joints"),
              std::string::npos);
}

TEST(BipedIkValidation, ASkeletonMissingARequiredJointIsRefusedNamingIt) {
    BipedIkSolver solver;
    Pose animated = MakeTestHumanoid();
    Pose solved{};
    // Both pose buffers keep their full size; the joint set alone tells the job that the spine is
    // absent.
    BipedJointSet noSpine = BipedJointSet::All().Without(BipedJoint::Spine);
    std::optional<std::string> error = BipedIkJob({&solver, animated, solved, noSpine}).Validate();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("the skeleton has no spine"), std::string::npos) << *error;
}

TEST(BipedIkValidation, DefaultSettingsOnTheTestHumanoidAreValid) {
    BipedIkSolver solver;
    Pose animated = MakeTestHumanoid();
    Pose solved{};
    EXPECT_FALSE(BipedIkJob({&solver, animated, solved}).Validate().has_value());
}

}  // namespace
}  // namespace engine::test
