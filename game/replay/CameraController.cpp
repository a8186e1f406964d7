/*
 * Keeps a current view and a goal view, and moves the first towards the second. The two fit
 * methods only write the position and target goals, working from the camera's present field of
 * view and aspect, so nothing moves until UpdateInterpolation takes a step or Converge jumps
 * there. Both of these end in PlaceRig, which moves the control transform rather than the camera
 * itself.
 */
#include "replay/CameraController.h"

#include <limits>

namespace Pelto {

CameraController::CameraController(engine::Camera& camera_, Transform& controlTransform_, bool processFov_)
    : controlTransform(&controlTransform_), camera(&camera_), processFov(processFov_) {
    // Goals start equal to the current values, so steps taken before a goal is set leave the view
    // unchanged. The target lies one unit ahead of the camera.
    position = _positionGoal = camera->transform()->position();
    target = _targetGoal = position + camera->transform()->forward();
    upVector = _upVectorGoal = camera->transform()->up();
    _fieldOfViewGoal = camera->fieldOfView;
}

// Only the turn is limited: the view direction never swings past the goal direction.
Vector3 CameraController::TurnedViewDirection(Vector3 from, Vector3 to, float k) const {
    // The slerp takes the share k of the full turn: 40 degrees with k = 0.25 turns by 10.
    Quaternion turn =
        Quaternion::Slerp(Quaternion::identity(), Quaternion::FromToRotation(from, to), Mathf::Clamp01(k));
    return (turn * from).normalized();
}

void CameraController::PlaceRig(Vector3 up) {
    controlTransform->SetPosition(position);
    controlTransform->LookAt(target, up);
}

void CameraController::UpdateInterpolation(float deltaTime) {
    float k = deltaTime * _stiffness;
    // The old view is taken before position changes, because its direction and length are the
    // starting point for the new target. Position and target must be apart, for the goals as well,
    // as both lengths are divisors below. With a stiffness of 5 and a step of 0.02, k is 0.1, so a
    // view length of 10 with a goal of 20 becomes 11.
    Vector3 view = target - position;
    Vector3 goalView = _targetGoal - _positionGoal;
    position += (_positionGoal - position) * k;
    float length = view.magnitude();
    float goalLength = goalView.magnitude();
    Vector3 direction = TurnedViewDirection(view / length, goalView / goalLength, k);
    // The look-at point is rebuilt from the new position rather than interpolated itself.
    target = position + direction * (length + (goalLength - length) * k);
    upVector += (_upVectorGoal - upVector) * k;
    PlaceRig(upVector);
    if (processFov)
        camera->fieldOfView += _stiffness * (_fieldOfViewGoal - camera->fieldOfView) * deltaTime;
}

void CameraController::Converge() {
    position = _positionGoal;
    target = _targetGoal;
    upVector = _upVectorGoal;
    camera->fieldOfView = _fieldOfViewGoal;
    PlaceRig(Vector3::up());
}

void CameraController::FitByMoveSphere(Vector3 forward, Vector3 center, float radius, float topMargin,
                                       float bottomMargin) {
    float t = CameraUtil::HalfViewSlope(camera->fieldOfView);
    float a = camera->aspect();
    // This is half the view height that leaves the margins free, so the two margins must add up to
    // less than 1. Radius 1 with margins 0.3 above and 0.2 below gives 2; with t = 0.5 and a = 2
    // the distance is max(4, 1) = 4, and height is 0.1 * 2 = 0.2. Raising the camera by that much
    // puts the sphere lower in the picture, under the larger top margin.
    float marginRadius = radius / (1.0f - bottomMargin - topMargin);
    // Far enough to fit within the margins vertically, and with no margin horizontally.
    float distance = Mathf::Max(marginRadius / t, radius / (t * a));
    float height = (topMargin - bottomMargin) * marginRadius;
    Quaternion frame = Quaternion::LookRotation(forward, Vector3::up());
    _positionGoal = center + frame * Vector3(0, height, -distance);
    _targetGoal = center + frame * Vector3(0, height, 0);
}

namespace {

// The points that decide each edge of the fit, in the frame's coordinates.
struct Extremes {
    Vector3 bottom, top, left, right;
};

Extremes FindExtremes(std::span<const Vector3> local, float t, float a) {
    const float inf = std::numeric_limits<float>::max();
    Extremes e;
    float bottom = inf, top = -inf, left = inf, right = -inf;
    for (Vector3 p : local) {
        // Each score is where a line through the point, parallel to that view edge, crosses z = 0,
        // so depth counts as well as height. With t = 0.5, y = 0 at z = 10 scores 5 and beats y =
        // -1 at z = 14, which scores 6.
        if (p.y + t * p.z < bottom) {
            bottom = p.y + t * p.z;
            e.bottom = p;
        }
        if (p.y - t * p.z > top) {
            top = p.y - t * p.z;
            e.top = p;
        }
        if (p.x + t * a * p.z < left) {
            left = p.x + t * a * p.z;
            e.left = p;
        }
        if (p.x - t * a * p.z > right) {
            right = p.x - t * a * p.z;
            e.right = p;
        }
    }
    return e;
}

}  // namespace

void CameraController::FitByMove(Vector3 forward, float topMargin, float bottomMargin, float leftMargin,
                                 float rightMargin, std::span<const Vector3> points) {
    float t = CameraUtil::HalfViewSlope(camera->fieldOfView);
    float a = camera->aspect();
    Vector3 origin = camera->transform()->position();
    Quaternion frame = Quaternion::LookRotation(forward, Vector3::up());
    Quaternion toFrame = Quaternion::Inverse(frame);
    std::vector<Vector3> local;
    local.reserve(points.size());
    for (Vector3 p : points)
        local.push_back(toFrame * (p - origin));
    Extremes e = FindExtremes(local, t, a);

    // Margins become view slopes: a top margin of 0.1 gives 0.8 * t, and a bottom margin of 0.1
    // gives -0.8 * t.
    float sT = (1.0f - 2.0f * topMargin) * t;
    float sB = (2.0f * bottomMargin - 1.0f) * t;
    float sR = (1.0f - 2.0f * rightMargin) * t * a;
    float sL = (2.0f * leftMargin - 1.0f) * t * a;
    float bB = e.top.y - sT * e.top.z;
    float aA = e.bottom.y - sB * e.bottom.z;
    // The camera place sought sees the top point at slope sT and the bottom point at sB, which
    // makes two linear equations in y and z. With t = 1, no margins and points at y = 2 and -2, z
    // = 10, bB is -8 and aA is 8, so z = -16 / -2 = 8 and y = 0.
    float zVertical = (bB - aA) / (sB - sT);
    float y = (sB * bB - sT * aA) / (sB - sT);
    float dD = e.right.x - sR * e.right.z;
    float cC = e.left.x - sL * e.left.z;
    float zHorizontal = (dD - cC) / (sL - sR);
    float x = (sL * dD - sR * cC) / (sL - sR);

    // The view runs along +z, so the smaller z is further back and is the one that leaves room for
    // both height and width.
    _positionGoal = origin + frame * Vector3(x, y, Mathf::Min(zVertical, zHorizontal));
    _targetGoal = _positionGoal + forward;
}

}  // namespace Pelto
