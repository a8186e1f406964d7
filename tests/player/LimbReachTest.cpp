// The nearest point a limb still reaches, free in space and within the plane a handle is dragged in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "player/LimbReach.h"

namespace {

constexpr float kTolerance = 1e-5f;

void ExpectAt(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(LimbReach, LengthRunsThroughTheMiddleJoint) {
    // 0.3 to the middle joint and 0.4 on to the end make 0.7; the straight line between the ends
    // is only 0.5.
    EXPECT_NEAR(LimbReach::Length({0, 1, 0}, {0.3f, 1, 0}, {0.3f, 0.6f, 0}), 0.7f, kTolerance)
        << "a bent limb is as long as when straight";
}

TEST(LimbReach, APointOutOfReachComesBackAlongItsLineToTheRoot) {
    Vector3 root{0, 1, 0};
    ExpectAt(LimbReach::Within({0, 1, 2}, root, 0.5f), {0, 1, 0.5f});
    // About 0.22 from the root, within the 0.5, so the point comes back unchanged.
    ExpectAt(LimbReach::Within({0.1f, 1.2f, 0}, root, 0.5f), {0.1f, 1.2f, 0});
    // A point on the root has no direction to be pulled back along, so dividing by its distance
    // would break here.
    ExpectAt(LimbReach::Within(root, root, 0.5f), root);
}

// A shoulder at (0, 1, 0), 0.5 long, over planes of constant z: one 0.3 in front of it cuts the
// reach in a circle of radius 0.4 about (0, 1, 0.3).
struct PlaneCase {
    std::string name;
    Vector3 point;
    Vector3 planePoint;
    Vector3 planeNormal;
    Vector3 expected;
};

// In the first case the point is 2 from the circle's centre and comes in to sqrt(0.5 * 0.5 - 0.3 *
// 0.3) = 0.4. A plane at z = 0.6 is not reached at all, so there the result has to leave the
// plane.
std::vector<PlaneCase> PlaneCases() {
    return {
        {"out of reach goes onto the circle", {2, 1, 0.3f}, {0, 0, 0.3f}, {0, 0, 1}, {0.4f, 1, 0.3f}},
        {"out of reach below the shoulder", {0, -3, 0.3f}, {5, 5, 0.3f}, {0, 0, 1}, {0, 0.6f, 0.3f}},
        {"a normal of any length", {2, 1, 0.3f}, {0, 0, 0.3f}, {0, 0, -2}, {0.4f, 1, 0.3f}},
        {"within reach stays", {0.1f, 1.2f, 0.3f}, {0, 0, 0.3f}, {0, 0, 1}, {0.1f, 1.2f, 0.3f}},
        {"a plane beyond reach gives the nearest reached point",
         {1, 1, 0.6f},
         {0, 0, 0.6f},
         {0, 0, 1},
         {0, 1, 0.5f}},
    };
}

class LimbReachInPlane : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(LimbReachInPlane, KeepsADraggedPointInItsPlane) {
    const PlaneCase& c = GetParam();
    Vector3 root{0, 1, 0};
    Vector3 reached = LimbReach::WithinInPlane(c.point, root, 0.5f, c.planePoint, c.planeNormal);
    ExpectAt(reached, c.expected);
    // Holds for the plane beyond reach as well: the limb's length goes before the plane.
    EXPECT_LE(Vector3::Distance(reached, root), 0.5f + kTolerance) << "never past the reach";
}

INSTANTIATE_TEST_SUITE_P(Points, LimbReachInPlane, ::testing::ValuesIn(PlaneCases()),
                         [](const ::testing::TestParamInfo<PlaneCase>& info) {
                             // gtest takes only letters, digits and underscores in a case's name,
                             // so the spaced sentence is converted first.
                             return CaseNameOf(info.param.name);
                         });

}  // namespace
