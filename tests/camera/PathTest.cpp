/*
 * Checks how a waypoint path turns a position into a place on its curve, in path units, distance
 * and normalised units. The parameterised suite feeds rows through one square path to pin down
 * wrapping on looped paths and clamping on open ones. The other tests build small paths whose
 * answers can be worked out by hand, then cover world placement, arc length, tangents, waypoint
 * edits, and paths with one waypoint or none.
 */
#include <cmath>

#include "CameraFixture.h"
#include "CaseName.h"
#include "engine/core/Serialization.h"
#include "engine/runtime/Log.h"

using engine::PositionUnits;
using engine::Vector3;

namespace {

// In Distance rows both numbers are fractions of the path length, which the test multiplies out,
// so no row depends on the exact length measured.
struct StandardizeCase {
    bool looped;
    PositionUnits units;
    float position;
    float expected;
};

}  // namespace

class PathStandardizeTest : public CameraTest, public ::testing::WithParamInterface<StandardizeCase> {};

// A square of side 10: four waypoints, so 3 path units open and 4 looped; 40 long looped.
TEST_P(PathStandardizeTest, WrapsLoopedAndClampsOpen) {
    const StandardizeCase& c = GetParam();
    auto* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, c.looped);
    float length = path->PathLength();
    // For the looped row 1.25 to 0.25 this asks for a point a quarter length past the end and
    // expects a quarter length from the start.
    float position = c.units == PositionUnits::Distance ? c.position * length : c.position;
    float expected = c.units == PositionUnits::Distance ? c.expected * length : c.expected;
    EXPECT_NEAR(path->StandardizeUnit(position, c.units), expected, 1e-3f);
}

std::string StandardizeCaseName(const ::testing::TestParamInfo<StandardizeCase>& info) {
    // Indexed by the enumerator's numeric value, so the order here must follow PositionUnits.
    constexpr const char* kUnits[] = {"PathUnits", "Distance", "Normalized"};
    const StandardizeCase& c = info.param;
    return CaseName(c.looped ? "looped" : "open", kUnits[static_cast<int>(c.units)], c.position);
}

// On the looped square the range is 4, so 5.5 becomes 1.5, -0.5 becomes 3.5, and exactly 4 becomes
// 0 because the end is the start. The open path stops at 3. The NAN row needs a definite 0, as NaN
// fails every ordered comparison and can slip through a plain clamp.
INSTANTIATE_TEST_SUITE_P(Cases, PathStandardizeTest,
                         ::testing::Values(
                             // Path units.
                             StandardizeCase{true, PositionUnits::PathUnits, 5.5f, 1.5f},
                             StandardizeCase{true, PositionUnits::PathUnits, -0.5f, 3.5f},
                             StandardizeCase{true, PositionUnits::PathUnits, 4.0f, 0.0f},
                             StandardizeCase{false, PositionUnits::PathUnits, 5.5f, 3.0f},
                             StandardizeCase{false, PositionUnits::PathUnits, -0.5f, 0.0f},
                             StandardizeCase{false, PositionUnits::PathUnits, 2.25f, 2.25f},
                             // Distance, as fractions of the length here.
                             StandardizeCase{true, PositionUnits::Distance, 1.25f, 0.25f},
                             StandardizeCase{true, PositionUnits::Distance, -0.25f, 0.75f},
                             StandardizeCase{false, PositionUnits::Distance, 1.25f, 1.0f},
                             StandardizeCase{false, PositionUnits::Distance, -0.25f, 0.0f},
                             // Normalised.
                             StandardizeCase{true, PositionUnits::Normalized, 2.5f, 0.5f},
                             StandardizeCase{false, PositionUnits::Normalized, 2.5f, 1.0f},
                             StandardizeCase{false, PositionUnits::Normalized, NAN, 0.0f}),
                         StandardizeCaseName);

TEST_F(CameraTest, PathPassesThroughItsWaypointsInWorldSpace) {
    auto* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 5, 10}, {0, 0, 10}}, true);
    // The object moves after the path is built, so evaluation has to apply the transform to the
    // waypoints, which are local.
    path->transform()->SetPosition({100, 0, 0});
    ExpectNear(path->EvaluatePosition(0), {100, 0, 0});
    ExpectNear(path->EvaluatePosition(2), {110, 5, 10});
    ExpectNear(path->EvaluatePosition(4), {100, 0, 0});  // a looped path closes on its start
    // -1 wraps to 3, the last waypoint.
    ExpectNear(path->EvaluatePosition(-1), {100, 0, 10});
}

TEST_F(CameraTest, DistanceUnitsFollowTheArcLength) {
    auto* line = MakePath({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}, false);
    // The waypoints are unevenly spaced: path unit 1 is 10 along, but 15 along is not unit 1.5.
    EXPECT_NEAR(line->PathLength(), 30.0f, 0.05f);
    ExpectNear(line->EvaluatePosition(10, PositionUnits::Distance), {10, 0, 0}, 0.05f);
    // 20 along lies 10 into the second segment, which is itself 20 long.
    ExpectNear(line->EvaluatePosition(20, PositionUnits::Distance), {20, 0, 0}, 0.05f);
    ExpectNear(line->EvaluatePosition(0.5f, PositionUnits::Normalized), {15, 0, 0}, 0.05f);
    // Round trip through distance, taking both ends, the middle waypoint and a point inside each
    // segment. The tolerance is in path units here, not in length.
    for (float units : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) {
        float distance = line->FromPathNativeUnits(units, PositionUnits::Distance);
        EXPECT_NEAR(line->ToNativePathUnits(distance, PositionUnits::Distance), units, 1e-3f) << units;
    }
}

TEST_F(CameraTest, TangentPointsAlongThePath) {
    auto* square = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    // At a corner of a looped square the curve runs parallel to the diagonal through its neighbours.
    Vector3 corner = square->EvaluateTangent(1).normalized();
    ExpectNear(corner, Vector3(1, 0, 1).normalized());
    // Halfway along the first side only the x part is bounded: a unit vector with x above 0.9 lies
    // within about 26 degrees of +x.
    Vector3 side = square->EvaluateTangent(0.5f).normalized();
    EXPECT_GT(side.x, 0.9f);
    // Orientation looks along the tangent with the path's up.
    ExpectNear(square->EvaluateOrientation(1) * Vector3::forward(), corner);
}

TEST_F(CameraTest, ChangingWaypointsRebuildsTheLengths) {
    auto* line = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(line->PathLength(), 10.0f, 1e-3f);
    // The waypoint is edited in place after the length has been asked for once, and no call tells
    // the path about it. A length kept from the first call would still read 10.
    line->m_Waypoints[1].position = {20, 0, 0};
    EXPECT_NEAR(line->PathLength(), 20.0f, 1e-3f);
}

TEST_F(CameraTest, PathWithoutWaypointsIsReportedAndEvaluatesToItsObject) {
    std::string logged;
    // The callback writes to a local by reference, so it must be unsubscribed before this test
    // returns. It is removed right after AddComponent, which means the error has to be logged
    // while the component is being added.
    int subscription =
        engine::Log::Subscribe([&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error)
                logged = text;
        });
    engine::Log::SetEcho(false);
    auto* parent = engine::GameObject::Create("Cameras");
    auto* object = engine::GameObject::Create("Track");
    object->transform()->SetParent(parent->transform());
    object->transform()->SetPosition({1, 2, 3});
    auto* path = object->AddComponent<engine::SmoothPath>();
    engine::Log::SetEcho(true);
    engine::Log::Unsubscribe(subscription);

    // The message must carry the object's full path through its parent and the name of the
    // offending field.
    EXPECT_NE(logged.find("Cameras/Track"), std::string::npos) << logged;
    EXPECT_NE(logged.find("m_Waypoints"), std::string::npos) << logged;
    // Adding the component only logs the problem, while a direct Validate call throws it.
    EXPECT_THROW(path->Validate(), engine::ContentError);
    EXPECT_EQ(path->PathLength(), 0.0f);
    EXPECT_EQ(path->StandardizeUnit(7.0f, PositionUnits::Distance), 0.0f);
    ExpectNear(path->EvaluatePosition(7.0f, PositionUnits::Normalized), {1, 2, 3});
    // With no curve there is no direction to expect, but the result must not be NaN or infinite,
    // which would spread into whatever uses it.
    Vector3 tangent = path->EvaluateTangent(7.0f);
    EXPECT_TRUE(std::isfinite(tangent.x) && std::isfinite(tangent.y) && std::isfinite(tangent.z));
}

TEST_F(CameraTest, SingleWaypointPathStaysOnIt) {
    auto* point = MakePath({{4, 0, 0}}, true);
    EXPECT_NO_THROW(point->Validate());
    // Even as a loop, a single waypoint leaves no range to move in, so 3 becomes 0.
    EXPECT_EQ(point->StandardizeUnit(3.0f, PositionUnits::PathUnits), 0.0f);
    ExpectNear(point->EvaluatePosition(3.0f, PositionUnits::Distance), {4, 0, 0});
}
