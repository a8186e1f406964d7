#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// How long a body has stood still, and what it had before it was parked or damped
// (RestingGroups.h).
struct BodyRest {
    // Where the body stood when it last moved; it rests while it stays near.
    btTransform anchor = btTransform::getIdentity();
    float seconds = 0.0f;
    bool parked = false;
    // Damped while its group settles; the damping it was built with.
    bool damped = false;
    btScalar linearDamping = 0, angularDamping = 0;
    btScalar mass = 0;
    btVector3 inertia{0, 0, 0};
};

}  // namespace engine
