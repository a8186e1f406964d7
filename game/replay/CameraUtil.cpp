/*
 * Works out where a camera must stand to frame a set of points without turning, and how large its
 * view is at a given depth.
 */
#include "replay/CameraUtil.h"

#include <cmath>

namespace Pelto {

float CameraUtil::HalfViewSlope(float fieldOfView) {
    return std::tan(fieldOfView * 0.5f * 0.017453292f);
}

Vector3 CameraUtil::GetFocusPosition(const engine::Camera& camera, std::vector<Vector3>& points) {
    float t = HalfViewSlope(camera.fieldOfView);
    float a = camera.aspect();
    return GetFocusPosition(camera, points, -t * a, -t, t * a, t);
}

Vector3 CameraUtil::GetFocusPosition(const engine::Camera& camera, std::vector<Vector3>& points, float x0,
                                     float y0, float x1, float y1) {
    const float largest = 3.4028235e38f;
    float minY = largest, maxY = -largest, minX = largest, maxX = -largest;
    for (Vector3& point : points) {
        point = camera.transform()->InverseTransformPoint(point);
        minY = Mathf::Min(minY, point.y - point.z * y0);
        maxY = Mathf::Max(maxY, point.y - point.z * y1);
        minX = Mathf::Min(minX, point.x - point.z * x0);
        maxX = Mathf::Max(maxX, point.x - point.z * x1);
    }
    // For a camera at local height y and depth c, minY is y - c * y0 and maxY is y - c * y1, so
    // their difference yields c. With slopes -1 and 1 and points at y = 5 and -5, z = 10, minY is
    // 5, maxY is -5 and zy is 5.
    float zy = (maxY - minY) / (y0 - y1);
    float zx = (maxX - minX) / (x0 - x1);
    // The smaller depth lies farther back, so both axes fit.
    return camera.transform()->TransformPoint({minX + zx * x0, minY + zy * y0, Mathf::Min(zy, zx)});
}

Vector2 CameraUtil::CalcFrustum(const engine::Camera& camera, Vector3 point) {
    float depth = Vector3::Dot(point - camera.transform()->position(), camera.transform()->forward());
    float height = 2.0f * std::fabs(depth) * HalfViewSlope(camera.fieldOfView);
    return {height * camera.aspect(), height};
}

}  // namespace Pelto
