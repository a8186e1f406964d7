#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// A perspective view of the scene. Its image is the screen: the aspect and pixel sizes come
// from the screen resolution. Screen points are in pixels from the bottom-left corner.
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    static void DescribeType(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    // The first enabled camera tagged "MainCamera" on an active object; none without one.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the camera's view space, which looks down -Z (the world's +Z flipped), as GL wants.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // x, y in pixels from the bottom-left corner; z is the distance in front of the camera
    // (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    // Whether any part of a world-space box can be in view: false only when all its corners lie
    // beyond one plane of the view frustum (so a box near a corner may still count as seen).
    bool CanSee(const Bounds& worldBounds) const;
    // z is the distance in front of the camera of the returned world point.
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    // From the near plane through the pixel (x, y); z is ignored.
    Ray ScreenPointToRay(Vector3 position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
