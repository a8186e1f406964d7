/*
 * Checks where a line meets a plane, one table row per case, comparing each component with a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "input/RaycastUtil.h"

namespace {

struct PlaneCase {
    const char* name;
    Vector3 origin, direction, planePosition, planeUp, expected;
};

class RaycastUtilTest : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(RaycastUtilTest, MeetsThePlane) {
    const PlaneCase& c = GetParam();
    Vector3 point = RaycastUtil::Plane(c.origin, c.direction, c.planePosition, c.planeUp);
    EXPECT_NEAR(point.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(point.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(point.z, c.expected.z, 1e-4f);
}

// The line runs both ways and its direction need not have length 1. In the slanted row the height
// must change by 1 - 4 = -3 at -4 per unit, so t = 0.75 and the point is (1 + 1.5, 1, -2 + 1.5).
// The plane behind the origin is met at t = -5. A parallel line has no such t and returns its
// origin.
INSTANTIATE_TEST_SUITE_P(
    Lines, RaycastUtilTest,
    ::testing::Values(
        PlaneCase{"StraightDown", {0, 5, 0}, {0, -2, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        PlaneCase{"PlaneBehindTheOrigin", {0, 5, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        PlaneCase{"SlantedUnnormalised", {1, 4, -2}, {2, -4, 2}, {0, 1, 0}, {0, 1, 0}, {2.5f, 1, -0.5f}},
        PlaneCase{"TiltedPlane", {0, 0, -10}, {0, 0, 1}, {0, 0, 3}, {0, 0.6f, 0.8f}, {0, 0, 3}},
        PlaneCase{"ParallelGivesTheOrigin", {1, 2, 3}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
