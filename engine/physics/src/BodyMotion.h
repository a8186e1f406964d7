#pragma once

#include <LinearMath/btTransformUtil.h>

#include "PhysicsWorldImpl.h"

namespace engine {

// How a body moves over the coming step.
struct Motion {
    btVector3 velocity{0, 0, 0};
    btVector3 spin{0, 0, 0};
};

// Its velocities, or for a kinematic body the move from its last pose to the one it was given
// for this step.
inline Motion MotionOf(const BodyEntry& entry, float dt) {
    const btRigidBody& rb = *entry.rb;
    Motion motion;
    if (entry.built.isKinematic) {
        btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), dt,
                                           motion.velocity, motion.spin);
    } else {
        motion.velocity = rb.getLinearVelocity();
        motion.spin = rb.getAngularVelocity();
    }
    return motion;
}

}  // namespace engine
