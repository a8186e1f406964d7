#include <cmath>
#include <map>

#include "PhysicsFixture.h"
#include "TestRagdoll.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class RagdollTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        ragdoll = TestRagdoll::Build(scene, {0, 0.5f, 0});
        for (CharacterJoint* joint : ragdoll.joints) {
            Transform* child = joint->transform();
            Transform* parent = joint->connectedBody->transform();
            restInParent.push_back(Quaternion::Inverse(parent->rotation()) * child->rotation());
        }
    }

    // How far each joint's twist axis has swung away from where its parent carries it.
    float WorstSwingDegrees() const {
        float worst = 0.0f;
        for (size_t i = 0; i < ragdoll.joints.size(); ++i) {
            CharacterJoint* joint = ragdoll.joints[i];
            Quaternion child = joint->transform()->rotation();
            Quaternion carried = joint->connectedBody->transform()->rotation() * restInParent[i];
            worst = std::max(worst, Vector3::Angle(child * joint->axis, carried * joint->axis));
        }
        return worst;
    }

    float WorstAnchorGap() const {
        float worst = 0.0f;
        for (CharacterJoint* joint : ragdoll.joints) {
            Vector3 anchor = joint->transform()->TransformPoint(joint->anchor);
            // The anchor is the child's pivot, which sits at the end of the parent's bone at rest.
            Transform* parent = joint->connectedBody->transform();
            Vector3 restInParent = anchorInParent.at(joint);
            worst = std::max(worst, Vector3::Distance(anchor, parent->TransformPoint(restInParent)));
        }
        return worst;
    }

    void RememberAnchors() {
        for (CharacterJoint* joint : ragdoll.joints)
            anchorInParent[joint] = joint->connectedBody->transform()->InverseTransformPoint(
                joint->transform()->TransformPoint(joint->anchor));
    }

    TestRagdoll ragdoll;
    std::vector<Quaternion> restInParent;
    std::map<CharacterJoint*, Vector3> anchorInParent;
};

TEST_F(RagdollTest, FallsUnderGravityAndKeepsItsJointLimits) {
    RememberAnchors();
    // Flung as a struck enemy is, so the joints have to bend when it lands.
    for (Rigidbody* body : ragdoll.bodies)
        body->SetVelocity({4, 1, 2});
    float startHeight = ragdoll.hips->transform()->position().y;
    float worstSwing = 0.0f, worstGap = 0.0f, worstSettledSwing = 0.0f;
    for (int step = 0; step < 150; ++step) {
        Steps(1);
        worstSwing = std::max(worstSwing, WorstSwingDegrees());
        worstGap = std::max(worstGap, WorstAnchorGap());
        if (step >= 120)
            worstSettledSwing = std::max(worstSettledSwing, WorstSwingDegrees());
    }
    EXPECT_EQ(PhysicsWorld::For(scene).jointCount(), 14);
    Vector3 hips = ragdoll.hips->transform()->position();
    ASSERT_TRUE(std::isfinite(hips.x) && std::isfinite(hips.y) && std::isfinite(hips.z));
    EXPECT_LT(hips.y, startHeight - 0.5f);
    EXPECT_GT(hips.y, 0.0f);
    EXPECT_GT(worstSwing, 20.0f);  // the joints did bend
    // The landing's impact still pushes a light hand or foot a few degrees past its 30 degree
    // cone for a step; once settled every joint is within its limit, and no joint pulled apart
    // by as much as two centimetres.
    EXPECT_LT(worstSwing, 30.0f + 3.0f);
    EXPECT_LT(worstSettledSwing, 30.0f + 2.0f);
    EXPECT_LT(worstGap, 0.02f);
}

TEST_F(RagdollTest, KinematicRagdollHoldsStillUntilReleased) {
    for (Rigidbody* body : ragdoll.bodies)
        body->isKinematic = true;
    Vector3 start = ragdoll.hips->transform()->position();
    Steps(20);
    EXPECT_EQ(ragdoll.hips->transform()->position(), start);
    for (Rigidbody* body : ragdoll.bodies)
        body->isKinematic = false;
    Steps(20);
    EXPECT_LT(ragdoll.hips->transform()->position().y, start.y - 0.05f);
}

// The death sequence deactivates and reactivates the skeleton: the joints come back as they were.
TEST_F(RagdollTest, ReactivatedSkeletonKeepsItsJoints) {
    Steps(5);
    ragdoll.hips->SetActive(false);
    EXPECT_EQ(PhysicsWorld::For(scene).bodyCount(), 0);
    ragdoll.hips->SetActive(true);
    Steps(60);
    EXPECT_EQ(PhysicsWorld::For(scene).jointCount(), 14);
    EXPECT_LT(WorstSwingDegrees(), 38.0f);
}

}  // namespace
