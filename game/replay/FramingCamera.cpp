/*
 * Widens each enabled camera's view on narrow screens and, for a camera that follows, eases it to
 * a place from which its subjects fit. Awake stores the placed pose and field of view, OnEnable
 * and OnDisable maintain the shared list that UpdateActive walks, and Step does one camera's work.
 * The field of view is worked out from the stored placed value on each step, so the widening does
 * not build up. _controller also marks that following has begun: while it is null, the next follow
 * step snaps into place and velocities start at zero.
 */
#include "replay/FramingCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "replay/CameraController.h"
#include "replay/CameraUtil.h"

namespace {

std::vector<Ref<FramingCamera>>& Registry() {
    static std::vector<Ref<FramingCamera>> cameras;
    return cameras;
}

constexpr float kRadToDeg = 180.0f / Mathf::PI;

}  // namespace

void FramingCamera::DescribeType(TypeBuilder<FramingCamera>& t) {
    t.Field("_designAspect", &FramingCamera::_designAspect)
        .Field("_follow", &FramingCamera::_follow)
        .Field("_margin", &FramingCamera::_margin)
        .Field("_radius", &FramingCamera::_radius)
        .Field("_stiffness", &FramingCamera::_stiffness);
}

FramingCamera::FramingCamera() = default;
FramingCamera::~FramingCamera() = default;

void FramingCamera::Awake() {
    _placedPosition = transform()->localPosition();
    _placedRotation = transform()->localRotation();
    if (auto* virtualCamera = GetComponent<engine::VirtualCamera>())
        _placedFieldOfView = virtualCamera->m_FieldOfView;
    _placed = true;
}

void FramingCamera::OnEnable() {
    Registry().push_back(this);
    RestorePlacedView();
}

void FramingCamera::OnDisable() {
    // Empty references are dropped along with this camera, so the list does not collect dead
    // entries.
    std::erase_if(Registry(),
                  [this](const Ref<FramingCamera>& camera) { return !camera || camera.get() == this; });
}

void FramingCamera::SetSubjects(std::vector<Ref<Transform>> subjects) {
    _subjects = std::move(subjects);
    RestorePlacedView();
}

// Each showing of the camera starts from where the level placed it.
void FramingCamera::RestorePlacedView() {
    // Without a controller the next follow step zeroes the velocities and converges at once
    // instead of easing from the old shot.
    _controller.reset();
    // SetSubjects can run before Awake has stored a pose; applying the unset one would lose the
    // level's placement.
    if (!_placed)
        return;
    transform()->SetLocalPosition(_placedPosition);
    transform()->SetLocalRotation(_placedRotation);
}

void FramingCamera::UpdateActive(float deltaTime, engine::Camera* camera) {
    if (!camera)
        return;
    // A step may disable other cameras; walk a copy.
    std::vector<Ref<FramingCamera>> cameras = Registry();
    for (const Ref<FramingCamera>& framing : cameras)
        if (framing && framing->isActiveAndEnabled())
            framing->Step(deltaTime, *camera);
}

float FramingCamera::WidthKeepingFieldOfView(float fieldOfView, float designAspect, float aspect) {
    // The negated test also catches a NaN aspect, so the division below only sees a positive one.
    if (!(aspect > 0.0f) || aspect >= designAspect)
        return fieldOfView;
    // Half the width is slope times aspect. For 60 degrees designed at 0.5625 and shown at 0.45,
    // the slope 0.577 grows by 1.25 to 0.722, which gives about 71.6 degrees.
    float slope = Pelto::CameraUtil::HalfViewSlope(fieldOfView) * designAspect / aspect;
    return 2.0f * std::atan(slope) * kRadToDeg;
}

std::vector<Vector3> FramingCamera::FlightPoints(float deltaTime) {
    _velocities.resize(_subjects.size());
    _lastPositions.resize(_subjects.size(), Vector3::zero());
    std::vector<Vector3> points;
    for (size_t i = 0; i < _subjects.size(); ++i) {
        if (!_subjects[i])
            continue;
        Vector3 now = _subjects[i]->position();
        // Half of each new reading is blended in to damp jitter: from rest, a steady speed of 3
        // reads 1.5, then 2.25. A step of almost no time keeps the old velocity.
        if (_controller && deltaTime > 1e-5f)
            _velocities[i] = Vector3::Lerp(_velocities[i], (now - _lastPositions[i]) / deltaTime, 0.5f);
        else if (!_controller)
            _velocities[i] = Vector3::zero();
        _lastPositions[i] = now;
        // Where the subject will be by the time the eased camera has caught up with it.
        Vector3 ahead = now + _velocities[i] / _stiffness;
        // At velocity 3 and stiffness 6 the second centre lies 0.5 ahead. Each centre gives six
        // points, so a subject adds twelve.
        for (Vector3 centre : {now, ahead})
            for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
                points.push_back(centre + axis * _radius);
                points.push_back(centre - axis * _radius);
            }
    }
    return points;
}

void FramingCamera::Step(float deltaTime, engine::Camera& camera) {
    auto* virtualCamera = GetComponent<engine::VirtualCamera>();
    if (!virtualCamera)
        return;
    float fieldOfView = WidthKeepingFieldOfView(_placedFieldOfView, _designAspect, camera.aspect());
    if (_follow)
        Follow(deltaTime, camera, fieldOfView);
    virtualCamera->m_FieldOfView = fieldOfView;
}

// The goal is the place from which the subjects just fit, looking the way the camera was placed
// to look; the camera controller eases the rig there.
void FramingCamera::Follow(float deltaTime, engine::Camera& camera, float fieldOfView) {
    std::vector<Vector3> points = FlightPoints(deltaTime);
    if (points.empty())
        return;
    // The fit reads the field of view and aspect from the main camera: give it this camera's.
    float shown = camera.fieldOfView;
    // The main camera must get its own value back below, so nothing in between may return early.
    camera.fieldOfView = fieldOfView;
    // World direction from the placed rotation, not the current one, so the easing cannot feed
    // back into its own goal.
    Vector3 forward = (transform()->parent() ? transform()->parent()->rotation() : Quaternion::identity()) *
                      _placedRotation * Vector3::forward();
    bool first = !_controller;
    if (first) {
        _controller = std::make_unique<Pelto::CameraController>(camera, *transform(), false);
        _controller->position = transform()->position();
        _controller->target = transform()->position() + forward;
        _controller->upVector = Vector3::up();
        _controller->SetUpVectorGoal(Vector3::up());
        _controller->SetStiffness(_stiffness);
    }
    _controller->camera = &camera;
    _controller->FitByMove(forward, _margin, _margin, _margin, _margin, points);
    // Capping the step keeps stiffness times time at 1 or less: at stiffness 6, a 0.5 s frame
    // counts as 0.167 s.
    if (first)
        _controller->Converge();
    else
        _controller->UpdateInterpolation(std::min(deltaTime, 1.0f / _stiffness));
    camera.fieldOfView = shown;
}
