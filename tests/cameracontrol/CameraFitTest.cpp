/*
 * Checks the code that moves a camera along its view direction until a sphere or a set of points
 * fills the view, with optional margins. Most tests transform the points into the resulting
 * camera's space and measure how far each lies from the four view edges. A fit counts as tight
 * when nothing is outside and two opposite edges are both touched. The view is described by
 * slopes, the offset of an edge per unit of depth.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CameraRigFixture.h"

using Pelto::CameraController;
using Pelto::CameraUtil;

namespace {

// Half the view height at depth 1 for a vertical angle in degrees; at 90 degrees it is 1. Multiply
// by the aspect for half the width.
float Slope(float fieldOfView) {
    return std::tan(fieldOfView * 0.5f * 0.017453292f);
}

struct SphereCase {
    std::string name;
    float aspect;
    float top, bottom;
    float distance;  // behind the centre, for radius 2 and a 60 degree view
    float height;    // above the centre
};

class SphereFit : public CameraRigTest, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(SphereFit, PlacesTheCameraBehindTheCentre) {
    const SphereCase& c = GetParam();
    // The camera starts well away from the sphere, so goals that kept any of its old position
    // would miss.
    CameraController controller(PlaceCamera({9, 9, 9}, Quaternion::identity(), 60, c.aspect),
                                *rig->transform(), false);
    Vector3 forward = Vector3(1, -0.5f, 1).normalized();
    Vector3 center{1, 2, 3};
    controller.FitByMoveSphere(forward, center, 2, c.top, c.bottom);
    Quaternion frame = Quaternion::LookRotation(forward);
    // Camera and target are raised by the same amount along the view's own up, which shifts the
    // sphere in the picture without tilting the view.
    ExpectNear(controller.TargetGoal(), center + frame * Vector3(0, c.height, 0));
    ExpectNear(controller.PositionGoal(), center + frame * Vector3(0, c.height, -c.distance));
}

const float kT = std::tan(30.0f * 0.017453292f);

// With kT about 0.577, the wide view needs 2 / 0.577 = 3.46 and the narrow one 6.93, as its width
// is half its height. Margins of 0.2 and 0.1 leave 0.7 of the height, so the half height becomes 2
// / 0.7 = 2.86 and the distance 4.95. The shift is (0.2 - 0.1) * 2.86 = 0.29. In the narrow view
// with margins the width still decides the distance, but the shift stays the same.
INSTANTIATE_TEST_SUITE_P(Margins, SphereFit,
                         ::testing::Values(SphereCase{"wide_view_fits_height", 16.0f / 9.0f, 0, 0, 2 / kT, 0},
                                           SphereCase{"narrow_view_fits_width", 0.5f, 0, 0, 2 / (kT * 0.5f),
                                                      0},
                                           SphereCase{"margins_shift_and_back_off", 16.0f / 9.0f, 0.2f, 0.1f,
                                                      (2 / 0.7f) / kT, 0.1f * (2 / 0.7f)},
                                           SphereCase{"margins_with_narrow_view", 0.5f, 0.2f, 0.1f,
                                                      2 / (kT * 0.5f), 0.1f * (2 / 0.7f)}),
                         [](const auto& info) { return info.param.name; });

// The fixed seed gives the same cloud on each run with the same standard library. Braces evaluate
// left to right, so x, y and z are drawn in a set order.
std::vector<Vector3> RandomPoints(unsigned seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({unit(random) * 3, unit(random) * 2, unit(random) * 2});
    return points;
}

// Each point against the four view edges (slopes per unit depth) of a camera at `at` with the
// given orientation: negative outside, zero on the edge.
struct EdgeClearances {
    float top, bottom, left, right;
};

EdgeClearances Clearances(Vector3 p, Vector3 at, Quaternion orientation, float sT, float sB, float sL,
                          float sR) {
    Vector3 q = Quaternion::Inverse(orientation) * (p - at);
    // Clearances are measured across the view at the point's depth, not at right angles to the
    // edge. With sT 0.5 and depth 10 the top edge is at 5, so a point at height 1 has 4 to spare.
    return {sT * q.z - q.y, q.y - sB * q.z, q.x - sL * q.z, sR * q.z - q.x};
}

// All points inside, and on the axis that decided the distance both edges touched.
void ExpectFramed(const std::vector<Vector3>& points, Vector3 at, Quaternion orientation, float sT, float sB,
                  float sL, float sR) {
    // Holds the smallest clearance per edge. An empty list would leave the start values and fail
    // the touch check below.
    float top = 1e9f, bottom = 1e9f, left = 1e9f, right = 1e9f;
    for (Vector3 p : points) {
        EdgeClearances e = Clearances(p, at, orientation, sT, sB, sL, sR);
        top = std::min(top, e.top);
        bottom = std::min(bottom, e.bottom);
        left = std::min(left, e.left);
        right = std::min(right, e.right);
    }
    const float tolerance = 1e-4f;
    EXPECT_GT(std::min({top, bottom, left, right}), -tolerance);
    // Both opposite edges must be touched: with only one touched, the camera could slide sideways
    // and then move closer.
    bool verticalTouches = std::fabs(top) < tolerance && std::fabs(bottom) < tolerance;
    bool horizontalTouches = std::fabs(left) < tolerance && std::fabs(right) < tolerance;
    EXPECT_TRUE(verticalTouches || horizontalTouches)
        << "clearances top " << top << " bottom " << bottom << " left " << left << " right " << right;
}

struct PointFitCase {
    std::string name;
    float aspect;
    float top, bottom, left, right;
};

class PointFit : public CameraRigTest, public ::testing::WithParamInterface<PointFitCase> {};

// The edge points are picked against the view's own edges and then placed on the margin lines;
// with margins, a point picked against the bare edge may still lie outside its margin.
TEST_P(PointFit, EdgePointsLandOnTheMarginLines) {
    const PointFitCase& c = GetParam();
    const float fov = 50;
    CameraController controller(PlaceCamera({2, 1, -8}, Quaternion::Euler(0, 40, 0), fov, c.aspect),
                                *rig->transform(), false);
    Vector3 forward = Vector3(0.3f, -0.2f, 1).normalized();
    std::vector<Vector3> points = RandomPoints(5, 12);
    controller.FitByMove(forward, c.top, c.bottom, c.left, c.right, points);
    // The direction is of unit length, so the target goal sits exactly one unit in front of the
    // position goal.
    ExpectNear(controller.TargetGoal() - controller.PositionGoal(), forward);

    float t = Slope(fov), a = c.aspect;
    // A margin is a fraction of the full view, and the view spans -1 to 1 times the slope, hence
    // the factor 2. A top margin of 0.1 gives 0.8 t, and a bottom margin of 0.05 gives -0.9 t.
    float sT = (1 - 2 * c.top) * t, sB = (2 * c.bottom - 1) * t, sL = (2 * c.left - 1) * t * a,
          sR = (1 - 2 * c.right) * t * a;
    Quaternion orientation = Quaternion::LookRotation(forward);
    // Without margins the bare edges and the margin lines coincide, so the full check on all
    // points holds.
    if (c.top == 0 && c.bottom == 0 && c.left == 0 && c.right == 0) {
        ExpectFramed(points, controller.PositionGoal(), orientation, sT, sB, sL, sR);
        return;
    }
    // Measured from the camera's starting position but with the new orientation. The scores below
    // are linear in the point, so another origin would shift them all alike and pick the same
    // points.
    auto inFrame = [&](Vector3 p) { return Quaternion::Inverse(orientation) * (p - Vector3(2, 1, -8)); };
    // Returns the point with the highest score; on a tie the earlier one stays.
    auto best = [&](auto score) {
        Vector3 chosen = points[0];
        for (Vector3 p : points)
            if (score(inFrame(p)) > score(inFrame(chosen)))
                chosen = p;
        return chosen;
    };
    // The score is how far a point lies beyond the bare bottom edge, negative when inside. The
    // next three do the same for the other edges.
    Vector3 bottom = best([&](Vector3 q) { return -(q.y + t * q.z); });
    Vector3 top = best([&](Vector3 q) { return q.y - t * q.z; });
    Vector3 left = best([&](Vector3 q) { return -(q.x + t * a * q.z); });
    Vector3 right = best([&](Vector3 q) { return q.x - t * a * q.z; });
    Vector3 at = controller.PositionGoal();
    // Only the axis that needs the greater distance has both its points on the margin lines, so
    // one of the two is enough.
    bool vertical = std::fabs(Clearances(top, at, orientation, sT, sB, sL, sR).top) < 1e-4f &&
                    std::fabs(Clearances(bottom, at, orientation, sT, sB, sL, sR).bottom) < 1e-4f;
    bool horizontal = std::fabs(Clearances(left, at, orientation, sT, sB, sL, sR).left) < 1e-4f &&
                      std::fabs(Clearances(right, at, orientation, sT, sB, sL, sR).right) < 1e-4f;
    EXPECT_TRUE(vertical || horizontal);
}

INSTANTIATE_TEST_SUITE_P(Views, PointFit,
                         ::testing::Values(PointFitCase{"wide_no_margins", 2.0f, 0, 0, 0, 0},
                                           PointFitCase{"narrow_no_margins", 0.4f, 0, 0, 0, 0},
                                           PointFitCase{"wide_margins", 2.0f, 0.1f, 0.05f, 0.08f, 0.12f},
                                           PointFitCase{"narrow_margins", 0.4f, 0.1f, 0.05f, 0.08f, 0.12f}),
                         [](const auto& info) { return info.param.name; });

using FitTest = CameraRigTest;

TEST_F(FitTest, NoPointsKeepTheCameraWhereItIs) {
    CameraController controller(PlaceCamera({2, 1, -8}, Quaternion::Euler(0, 40, 0), 60, 1.5f),
                                *rig->transform(), false);
    Vector3 forward = Vector3(0, 0, 1);
    controller.FitByMove(forward, 0.1f, 0.1f, 0.1f, 0.1f, {});
    // The position stays, but the target goal still takes the requested direction, not the
    // camera's old one.
    ExpectNear(controller.PositionGoal(), {2, 1, -8});
    ExpectNear(controller.TargetGoal(), Vector3(2, 1, -8) + forward);
}

TEST_F(FitTest, FocusPositionOfTwoCornersInARightAngleView) {
    engine::Camera& camera = PlaceCamera({0, 0, 0}, Quaternion::identity(), 90, 1);
    std::vector<Vector3> points{{-1, -1, 5}, {1, 1, 5}};
    // At 90 degrees the edges have slope 1, so a half extent of 1 needs a depth of 1: 5 - 1 = 4.
    ExpectNear(CameraUtil::GetFocusPosition(camera, points), {0, 0, 4}, 1e-4f);
}

TEST_F(FitTest, FocusPositionRewritesThePointsIntoCameraSpace) {
    Quaternion rotation = Quaternion::Euler(15, -60, 5);
    engine::Camera& camera = PlaceCamera({3, -2, 1}, rotation, 60, 1.5f);
    std::vector<Vector3> points = RandomPoints(9, 6);
    // GetFocusPosition overwrites its list with camera-space points, so the world positions have
    // to be kept apart.
    std::vector<Vector3> world = points;
    CameraUtil::GetFocusPosition(camera, points);
    for (size_t i = 0; i < points.size(); ++i)
        ExpectNear(points[i], Quaternion::Inverse(rotation) * (world[i] - Vector3(3, -2, 1)));
}

TEST_F(FitTest, FocusPositionFillsTheViewAtTheCamerasOrientation) {
    // The aspects run from taller than wide to much wider than tall, so the deciding axis can
    // change between passes.
    for (float aspect : {0.5f, 1.0f, 2.5f}) {
        SCOPED_TRACE("aspect " + std::to_string(aspect));
        Quaternion rotation = Quaternion::Euler(15, -60, 5);
        engine::Camera& camera = PlaceCamera({3, -2, 1}, rotation, 60, aspect);
        std::vector<Vector3> world = RandomPoints(3, 10);
        std::vector<Vector3> points = world;
        Vector3 at = CameraUtil::GetFocusPosition(camera, points);
        float t = Slope(60);
        ExpectFramed(world, at, rotation, t, -t, -t * aspect, t * aspect);
    }
}

TEST_F(FitTest, FocusPositionTakesTheEdgeSlopesGiven) {
    engine::Camera& camera = PlaceCamera({0, 0, 0}, Quaternion::identity(), 60, 1);
    std::vector<Vector3> points{{0, 0, 10}, {4, 1, 10}};
    // An off-centre view: from 0 to 1 across, from -0.5 to 0.5 up, per unit of depth.
    Vector3 at = CameraUtil::GetFocusPosition(camera, points, 0, -0.5f, 1, 0.5f);
    ExpectFramed({{0, 0, 10}, {4, 1, 10}}, at, Quaternion::identity(), 0.5f, -0.5f, 0, 1);
}

TEST_F(FitTest, FrustumSizeAtAPointsDepth) {
    Quaternion rotation = Quaternion::Euler(0, 90, 0);
    engine::Camera& camera = PlaceCamera({1, 0, 0}, rotation, 60, 1.5f);
    float height = 2 * 10 * Slope(60);
    // Turned 90 degrees, the camera looks along +x, so these points are at depths 10 and -10. The
    // sideways offset must not matter, and a point behind the camera still gives a positive size,
    // about 11.55 high and 17.32 wide.
    for (Vector3 point : {Vector3(11, 3, -2), Vector3(-9, 0, 0)}) {
        Vector2 size = CameraUtil::CalcFrustum(camera, point);
        EXPECT_NEAR(size.y, height, 1e-4f);
        EXPECT_NEAR(size.x, height * 1.5f, 1e-4f);
    }
}

}  // namespace
