/*
 * Keeps the enabled cameras in one list and does the conversions between world, viewport and
 * screen space, from the transform, the lens fields and the current Screen resolution. The
 * world-to-screen path runs through the view and projection matrices; the way back is computed
 * directly from the field of view. Matrices are rebuilt on each call, so nothing here can go
 * stale.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "Enlisted.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// View space looks down -Z while the world looks down +Z: mirror Z.
Matrix4x4 FlipZ() {
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

}  // namespace

// Delist does nothing for an absent pointer, so destruction after OnDisable is harmless.
Camera::~Camera() {
    Delist(Cameras(), this);
}
void Camera::OnEnable() {
    Enlist(Cameras(), this);
}
void Camera::OnDisable() {
    Delist(Cameras(), this);
}
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

// The camera enabled first wins when several carry the tag; callers must handle null.
Camera* Camera::main() {
    for (Camera* camera : Cameras())
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale replaces the object's own, so a scaled camera object does not stretch the view.
    Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    return FlipZ() * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1, so the view's centre gives 0.5. Negating view.z undoes the mirror: a
    // point 5 units ahead has view.z -5 and returns 5.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    Vector3 viewport = WorldToViewportPoint(position);
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

// Here z is depth along the forward axis, not distance along the ray. With a 90 degree field of
// view halfHeight is 1, so the top edge at z 10 lies 10 units up.
Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    float ndcX = position.x / pixelWidth() * 2.0f - 1.0f;
    float ndcY = position.y / pixelHeight() * 2.0f - 1.0f;
    float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // A point of the camera's own (left-handed, +Z forward) space, then into the world.
    Vector3 local(ndcX * halfHeight * aspect() * position.z, ndcY * halfHeight * position.z, position.z);
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    Vector3 onNear = ScreenToWorldPoint({position.x, position.y, nearClipPlane});
    Vector3 atUnit = ScreenToWorldPoint({position.x, position.y, 1.0f});
    return Ray(onNear, atUnit - transform()->position());
}

bool Camera::CanSee(const Bounds& worldBounds) const {
    Matrix4x4 clip = projectionMatrix() * worldToCameraMatrix();
    Vector3 lo = worldBounds.min(), hi = worldBounds.max();
    // For each of the six clip planes count the corners outside it (x < -w, x > w, ...).
    int outside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        // The corner's bits pick low or high per axis: corner 5 (binary 101) is hi.x, lo.y, hi.z.
        Vector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
        Vector4 c = clip * Vector4(p, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // Only a box wholly beyond one plane is rejected, so some boxes just off the view still pass.
    for (int plane = 0; plane < 6; ++plane)
        if (outside[plane] == 8)
            return false;
    return true;
}

}  // namespace engine
