/*
 * Creates rotations from angles, axes and directions, converts them back, and blends between them.
 * Most constructions end in AngleAxis or in a normalisation, because rotating a vector assumes
 * unit length. A quaternion and its negation describe the same rotation, so the angle and blending
 * code compares dot products by sign or magnitude to take the shorter way. Degenerate input, such
 * as a zero axis or direction, falls back to the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

Quaternion FromRotationMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                              float m21, float m22) {
    // Shepperd's method: pick the largest diagonal term for numerical stability.
    float trace = m00 + m11 + m22;
    Quaternion q;
    // In each branch s is four times the component being solved for, and the others follow by
    // dividing by it. For 90 degrees about Y the trace is 1, so s = 2.83, y = 2 / 2.83 = 0.707 and
    // w = 0.707. Near a half turn w approaches zero, so the other branches divide by a larger
    // component.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Brings an angle into 0 up to but not including 360, so -90 becomes 270.
float WrapDegrees(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f)
        angle += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which this turns into 0.
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 axis = Vector3::Cross(Vector3::right(), v);
    // For a v almost along X the first cross product nearly vanishes, so Y is used instead. The
    // threshold assumes v has unit length.
    if (axis.sqrMagnitude() < 1e-6f)
        axis = Vector3::Cross(Vector3::up(), v);
    return axis.normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < Mathf::Epsilon)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    Vector3 u(q.x, q.y, q.z);
    // For 90 degrees about Y and v = +Z, t = (1.41, 0, 0); the sum adds (1, 0, 0) and (0, 0, -1),
    // giving +X.
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    Quaternion qx = AngleAxis(ex, Vector3::right());
    Quaternion qy = AngleAxis(ey, Vector3::up());
    Quaternion qz = AngleAxis(ez, Vector3::forward());
    // The rightmost factor acts first, so this order must match the matrix elements read by
    // eulerAngles.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix elements needed for R = Ry * Rx * Rz.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // In this order m12 is -sin(x). Rounding can push it just past 1, where asin would return NaN.
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // asin keeps X within 90 degrees of zero, so other angles may come back than went in: (100, 0,
    // 0) reads as (80, 180, 180), the same rotation.
    if (std::fabs(sinX) < 0.9999995f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole yaw into Y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Flipping the sign keeps the rotation but limits the angle to 0..180: 270 degrees about +Y is
    // reported as 90 about -Y.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f)
        return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f)
        return identity();
    // Right is up x forward. It is normalised below because up may have any length and need not be
    // perpendicular to forward.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: turn +Z onto forward by the shortest arc.
        return FromToRotation(Vector3::forward(), f);
    }
    r.Normalize();
    // Recomputing up from two perpendicular unit vectors gives an exact right-angled frame, whose
    // axes become the matrix columns.
    Vector3 u = Vector3::Cross(f, r);
    return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f)
        return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return identity();
    // For opposite directions both the cross product and 1 + d vanish, so a half turn about some
    // perpendicular axis is chosen.
    if (d <= -1.0f + 1e-6f)
        return AngleAxis(180.0f, AnyPerpendicular(a));
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which have the ratio of the half angle's
    // sine and cosine. At 90 degrees both are 1, normalising to 0.707 each.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The cutoff makes differences below about 0.16 degrees read as exactly 0, which RotateTowards
    // tests for.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, and the linear blend avoids dividing
    // by it.
    if (d > 0.9995f)
        return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Finishes exactly on the target and avoids dividing by zero. Otherwise the step becomes a
    // fraction: 30 of 90 degrees gives t = 1/3.
    if (angle == 0.0f)
        return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
