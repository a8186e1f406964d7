#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"

namespace engine {

// Bullet's algebra is the same as ours component for component (it does not care which hand the
// axes follow), so conversions copy numbers straight across.
inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Each component's reciprocal, 0 staying 0: an inertia from its inverse, where an axis that
// cannot turn has an inverse of 0.
inline btVector3 Inverted(const btVector3& v) {
    return {v.x() != 0 ? 1 / v.x() : 0, v.y() != 0 ? 1 / v.y() : 0, v.z() != 0 ? 1 / v.z() : 0};
}

}  // namespace engine
