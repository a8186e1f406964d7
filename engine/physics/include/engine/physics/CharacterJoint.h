#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;

// An angle limit in degrees.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;

    static void DescribeFields(RecordFields<SoftJointLimit>& f) {
        f.Field("limit", &SoftJointLimit::limit)
            .Field("bounciness", &SoftJointLimit::bounciness)
            .Field("contactDistance", &SoftJointLimit::contactDistance);
    }
};

// A ball joint with a twist range about `axis` and a swing cone about `swingAxis` (swing1) and
// their common normal (swing2), the joint of ragdolls. It ties the Rigidbody of its own object to
// `connectedBody` at `anchor` (local to its object); the pose at creation is the rest pose.
// With projection on, a body pulled further than projectionDistance from the anchor is moved back.
class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimit lowTwistLimit{-20.0f};
    SoftJointLimit highTwistLimit{70.0f};
    SoftJointLimit swing1Limit{40.0f};
    SoftJointLimit swing2Limit{40.0f};
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    static void DescribeType(TypeBuilder<CharacterJoint>& t) {
        t.Field("connectedBody", &CharacterJoint::connectedBody)
            .Field("anchor", &CharacterJoint::anchor)
            .Field("axis", &CharacterJoint::axis)
            .Field("swingAxis", &CharacterJoint::swingAxis)
            .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
            .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
            .Field("swing1Limit", &CharacterJoint::swing1Limit)
            .Field("swing2Limit", &CharacterJoint::swing2Limit)
            .Field("enableProjection", &CharacterJoint::enableProjection)
            .Field("projectionDistance", &CharacterJoint::projectionDistance)
            .Field("projectionAngle", &CharacterJoint::projectionAngle);
    }

    // An empty string when the settings make sense; otherwise what is wrong, naming the field.
    std::string Validate() const;
    std::string ContentProblem() const override { return Validate(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
