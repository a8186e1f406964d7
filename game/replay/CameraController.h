#pragma once

#include <span>

#include "Engine.h"
#include "replay/CameraUtil.h"

namespace Pelto {

// Moves a camera rig smoothly towards goal values by code, outside the virtual-camera system,
// and computes goals that frame a sphere or a set of points. The owner steps it once a frame.
class CameraController {
public:
    CameraController(engine::Camera& camera, Transform& controlTransform, bool processFov);

    Vector3 PositionGoal() const { return _positionGoal; }
    void SetPositionGoal(Vector3 value) { _positionGoal = value; }
    Vector3 TargetGoal() const { return _targetGoal; }
    void SetTargetGoal(Vector3 value) { _targetGoal = value; }
    float FieldOfViewGoal() const { return _fieldOfViewGoal; }
    void SetFieldOfViewGoal(float value) { _fieldOfViewGoal = value; }
    float Stiffness() const { return _stiffness; }
    void SetStiffness(float value) { _stiffness = value; }
    Vector3 UpVectorGoal() const { return _upVectorGoal; }
    void SetUpVectorGoal(Vector3 value) { _upVectorGoal = value; }

    void ManualUpdate(float deltaTime) { UpdateInterpolation(deltaTime); }
    // One step towards the goals; steps longer than 1 / Stiffness overshoot, except the turn.
    void UpdateInterpolation(float deltaTime);
    void Converge();

    // Margins are fractions of the full view height kept free above and below.
    void FitByMoveSphere(Vector3 forward, Vector3 center, float radius, float topMargin, float bottomMargin);
    // Margins are fractions of the full view height (top, bottom) and width (left, right).
    void FitByMove(Vector3 forward, float topMargin, float bottomMargin, float leftMargin, float rightMargin,
                   std::span<const Vector3> points);

    Transform* controlTransform;
    engine::Camera* camera;
    Vector3 position;
    Vector3 target;
    Vector3 upVector;
    bool processFov;

private:
    Vector3 TurnedViewDirection(Vector3 from, Vector3 to, float k) const;
    void PlaceRig(Vector3 up);

    Vector3 _positionGoal;
    Vector3 _targetGoal;
    float _fieldOfViewGoal = 60.0f;
    float _stiffness = 1.0f;
    Vector3 _upVectorGoal;
};

}  // namespace Pelto
