#pragma once

#include <memory>
#include <vector>

#include "Engine.h"
#include "engine/render/Camera.h"

namespace Pelto {
class CameraController;
}

// Keeps people in a virtual camera's picture. The camera's field of view was chosen for a 9:16
// screen; on a narrower one it opens up so that the picture keeps its width. A camera that follows
// its subjects (the hips of the people to show) moves smoothly so that every one of them stays in
// view with room around it, looking the way it was placed to look. Stepped by the camera manager
// each late update, before the brain reads the cameras.
class FramingCamera : public Behaviour {
public:
    static void DescribeType(TypeBuilder<FramingCamera>& t);

    // Shown subjects, replacing any earlier ones; the framing starts again from the placed view.
    void SetSubjects(std::vector<Ref<Transform>> subjects);
    const std::vector<Ref<Transform>>& subjects() const { return _subjects; }

    // One step of every active framing camera; `camera` is the main camera, whose aspect the
    // picture has.
    static void UpdateActive(float deltaTime, engine::Camera* camera);

    // The vertical field of view that shows, at `aspect`, the width `fieldOfView` shows at
    // `designAspect` (unchanged on screens at least as wide).
    static float WidthKeepingFieldOfView(float fieldOfView, float designAspect, float aspect);

    FramingCamera();
    ~FramingCamera() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Step(float deltaTime, engine::Camera& camera);
    void Follow(float deltaTime, engine::Camera& camera, float fieldOfView);
    void RestorePlacedView();
    // A following camera's points: a ball around each subject, now and a moment ahead.
    std::vector<Vector3> FlightPoints(float deltaTime);

    // The aspect the placed field of view was chosen for.
    float _designAspect = 9.0f / 16.0f;
    // Move to keep the subjects framed (else stay where the level puts the camera).
    bool _follow = false;
    // Fraction of the view kept free at each edge.
    float _margin = 0.1f;
    // How fast a following camera closes on its goal, per second of game time.
    float _stiffness = 6.0f;
    // A following camera keeps a ball of this radius around each subject in view: a tumbling body
    // reaches this far from its hips.
    float _radius = 1.0f;

    std::vector<Ref<Transform>> _subjects;
    bool _placed = false;
    Vector3 _placedPosition;
    Quaternion _placedRotation;
    float _placedFieldOfView = 60.0f;
    std::unique_ptr<Pelto::CameraController> _controller;
    std::vector<Vector3> _lastPositions;
    std::vector<Vector3> _velocities;
};
