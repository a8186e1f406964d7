/*
 * Limits a point to what a two-bone limb can reach, either straight towards its root or within a
 * plane; the plane form leans on Within for its fallbacks and its last step.
 */
#include "player/LimbReach.h"

#include <cmath>

namespace LimbReach {

float Length(Vector3 root, Vector3 mid, Vector3 end) {
    return Vector3::Distance(root, mid) + Vector3::Distance(mid, end);
}

Vector3 Within(Vector3 point, Vector3 root, float reach) {
    Vector3 out = point - root;
    float distance = out.magnitude();
    if (distance <= reach || distance <= 0.0f)
        return point;
    return root + out * (reach / distance);
}

Vector3 WithinInPlane(Vector3 point, Vector3 root, float reach, Vector3 planePoint, Vector3 planeNormal) {
    Vector3 normal = planeNormal.normalized();
    if ((point - root).sqrMagnitude() <= reach * reach || normal.sqrMagnitude() <= 0.0f)
        return Within(point, root, reach);
    float height = Vector3::Dot(root - planePoint, normal);
    Vector3 foot = root - normal * height;  // the root seen in the plane
    if (std::fabs(height) >= reach)
        return Within(foot, root, reach);
    // By Pythagoras, a reach of 5 and a height of 3 leave a circle of radius 4 around the foot.
    float radius = std::sqrt(reach * reach - height * height);
    Vector3 inPlane = point - normal * Vector3::Dot(point - planePoint, normal);
    return Within(inPlane, foot, radius);
}

}  // namespace LimbReach
