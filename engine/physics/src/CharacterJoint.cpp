/*
 * Checks a joint's settings and ties the joint to its scene's simulation. Validate() tests the
 * fields in order and returns the first problem found, or an empty string. Enabling adds the joint
 * to the world and remembers which one; disabling removes it from that same world.
 */
#include "engine/physics/CharacterJoint.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::string CharacterJoint::Validate() const {
    if (!GetComponent<Rigidbody>())
        return "the object has no Rigidbody for the joint to move";
    if (!connectedBody)
        return "connectedBody is not set";
    if (connectedBody.get() == GetComponent<Rigidbody>())
        return "connectedBody is the joint's own body";
    if (axis.sqrMagnitude() < 1e-10f)
        return "axis is a zero vector";
    if (swingAxis.sqrMagnitude() < 1e-10f)
        return "swingAxis is a zero vector";
    // For unit vectors the squared cross product is the squared sine of the angle, so 1e-8 rejects
    // axes within about 0.006 degrees of parallel or opposite. The zero checks come first because
    // normalizing needs a length.
    if (Vector3::Cross(axis.normalized(), swingAxis.normalized()).sqrMagnitude() < 1e-8f)
        return "swingAxis is parallel to axis";
    if (lowTwistLimit.limit > highTwistLimit.limit)
        return fmt::format("lowTwistLimit {} is above highTwistLimit {}", lowTwistLimit.limit,
                           highTwistLimit.limit);
    for (auto [name, value] : {std::pair{"lowTwistLimit", lowTwistLimit.limit},
                               {"highTwistLimit", highTwistLimit.limit},
                               {"swing1Limit", swing1Limit.limit},
                               {"swing2Limit", swing2Limit.limit}}) {
        // A NaN limit slips through the comparison of low and high above and is caught here by
        // isfinite.
        if (!std::isfinite(value) || value < -180.0f || value > 180.0f)
            return fmt::format("{} {} is not within -180..180 degrees", name, value);
    }
    if (swing1Limit.limit < 0.0f || swing2Limit.limit < 0.0f)
        return "swing limits must not be negative";
    // Negated so that NaN is refused too.
    if (!(projectionDistance >= 0.0f))
        return fmt::format("projectionDistance {} must not be negative", projectionDistance);
    return {};
}

void CharacterJoint::OnEnable() {
    if (!scene())
        return;
    world_ = &PhysicsWorld::For(*scene());
    world_->Add(*this);
}

void CharacterJoint::OnDisable() {
    if (world_)
        world_->Remove(*this);
    world_ = nullptr;
}

}  // namespace engine
