// How finely a step is cut.
//
// A flung ragdoll's light hands hit the floor hard enough to push their joints far past the swing
// limits within one 20 ms step unless the step is cut finer. The step is cut into as many
// sub-steps as keep every point of every awake body within a few centimetres of travel per
// sub-step, up to six: a landing gets six, a resting or sleeping scene one.
#include <algorithm>
#include <cmath>

#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr int kMaxSubSteps = 6;
constexpr float kMaxTravelPerSubStep = 0.025f;

// How far any point of the body goes over the coming step.
float TravelOf(const BodyEntry& entry, float dt) {
    const btRigidBody& rb = *entry.rb;
    float linear, angular;
    if (entry.built.isKinematic) {
        // Where the body is going this step against where it was.
        const btTransform& from = rb.getInterpolationWorldTransform();
        const btTransform& to = rb.getWorldTransform();
        linear = (to.getOrigin() - from.getOrigin()).length();
        angular = to.getRotation().angleShortestPath(from.getRotation());
    } else {
        linear = rb.getLinearVelocity().length() * dt;
        angular = rb.getAngularVelocity().length() * dt;
    }
    return linear + angular * entry.reach;
}

}  // namespace

int PhysicsWorld::Impl::SubStepsFor(float dt) {
    // Sub-steps serve solid contacts and the joints the solver works on. Triggers keep the pose of
    // the step's start through its sub-steps, so a body that only carries triggers (the fighter's
    // limbs while it fights) or nothing at all (its IK targets between blows, which a blow throws
    // about fast) gains nothing from them, however fast it goes.
    for (auto& entry : bodies)
        entry->inSolvedJoint = false;
    for (auto& joint : joints)
        if (joint->constraint && joint->a && joint->b &&
            (!joint->a->built.isKinematic || !joint->b->built.isKinematic))
            joint->a->inSolvedJoint = joint->b->inSolvedJoint = true;
    float farthest = 0.0f;
    for (auto& entry : bodies) {
        if (!entry->rb || !entry->rb->isActive())
            continue;
        if (entry->children.empty() && !entry->inSolvedJoint)
            continue;
        farthest = std::max(farthest, TravelOf(*entry, dt));
    }
    int parts = static_cast<int>(std::ceil(farthest / kMaxTravelPerSubStep));
    return std::clamp(parts, 1, kMaxSubSteps);
}

}  // namespace engine
