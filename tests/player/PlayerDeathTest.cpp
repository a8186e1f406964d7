// The fighter's death on the real template: the hit-frame pose comes back a frame later, every body
// is flung away from the enemy, and the fighter falls as a ragdoll that keeps its joint limits.
#include <algorithm>
#include <cmath>
#include <map>

#include "FighterFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::CharacterJoint;
using engine::Rigidbody;

namespace {

class PlayerDeathTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        // The joints' rest pose is the pose they were made in, before any frame ran.
        for (CharacterJoint* joint : fighter->GetComponentsInChildren<CharacterJoint>()) {
            Transform* child = joint->transform();
            Transform* parent = joint->connectedBody->transform();
            restInParent[joint] = Quaternion::Inverse(parent->rotation()) * child->rotation();
            anchorInParent[joint] = parent->InverseTransformPoint(child->TransformPoint(joint->anchor));
        }
        player->StartLevel(*data);
        Frames(5);
        OpenPosing();
    }

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> Poses() const {
        std::vector<Pose> poses;
        for (Transform* t : fighter->GetComponentsInChildren<Transform>(true))
            poses.push_back({t->position(), t->rotation()});
        return poses;
    }
    // How far a joint's twist axis has swung from where its parent carries it, beyond its cone.
    float WorstSwingBeyondLimit() const {
        float worst = -180.0f;
        for (auto& [joint, rest] : restInParent) {
            Quaternion carried = joint->connectedBody->transform()->rotation() * rest;
            float swing = Vector3::Angle(joint->transform()->rotation() * joint->axis, carried * joint->axis);
            float cone = std::max(joint->swing1Limit.limit, joint->swing2Limit.limit);
            worst = std::max(worst, swing - cone);
        }
        return worst;
    }
    float WorstAnchorGap() const {
        float worst = 0.0f;
        for (auto& [joint, anchor] : anchorInParent) {
            Vector3 own = joint->transform()->TransformPoint(joint->anchor);
            worst = std::max(
                worst, Vector3::Distance(own, joint->connectedBody->transform()->TransformPoint(anchor)));
        }
        return worst;
    }

    std::map<CharacterJoint*, Quaternion> restInParent;
    std::map<CharacterJoint*, Vector3> anchorInParent;
};

TEST_F(PlayerDeathTest, HitFramePoseComesBackAFrameLaterAndTheBodyIsFlungAway) {
    const Vector3 hitPosition{0.1f, 1.3f, 0.25f};
    const Vector3 direction{0, 0, -1};  // from the enemy in front to the fighter
    level->StartCoroutine(player->CoDamage(*data, hitPosition, direction));

    // At once: the fighter stops, takes the killed look, sparks fly and the handles go.
    for (auto* animator : fighter->GetComponentsInChildren<engine::Animator>(true))
        EXPECT_FALSE(animator->enabled());
    for (CharacterJoint* joint : fighter->GetComponentsInChildren<CharacterJoint>(true)) {
        EXPECT_TRUE(joint->enableProjection);
        EXPECT_EQ(joint->projectionAngle, 180.0f);
    }
    auto* skin = fighter->GetComponentsInChildren<engine::SkinnedMeshRenderer>().at(0);
    EXPECT_EQ(skin->sharedMaterial()->GetName(), "Materials/EnemyKilled");
    Transform* sparks = level->transform()->Find("SparksHit(Clone)");
    ASSERT_TRUE(sparks);
    EXPECT_LT(Vector3::Distance(sparks->position(), hitPosition), 1e-5f);
    EXPECT_EQ(sparks->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    for (const auto& ui : player->iKUis())
        EXPECT_FALSE(ui->gameObject()->activeSelf());

    Frames(1);  // the hit frame ends: its pose is taken
    std::vector<Pose> hitFrame = Poses();
    // Whatever moves the body before the next frame's step is undone.
    Transform* hand = Bone(engine::HumanBodyBones::LeftHand);
    hand->SetPosition(hand->position() + Vector3{0, 0.3f, 0});
    Frames(1);

    std::vector<Pose> restored = Poses();
    ASSERT_EQ(restored.size(), hitFrame.size());
    for (size_t i = 0; i < restored.size(); ++i) {
        EXPECT_LT(Vector3::Distance(restored[i].position, hitFrame[i].position), 1e-4f) << i;
        EXPECT_GT(std::abs(Quaternion::Dot(restored[i].rotation, hitFrame[i].rotation)), 0.9999f) << i;
    }
    auto bodies = fighter->GetComponentsInChildren<Rigidbody>();
    ASSERT_GT(bodies.size(), 6u);
    for (Rigidbody* body : bodies) {
        EXPECT_FALSE(body->isKinematic) << body->gameObject()->GetName();
        EXPECT_LT(Vector3::Distance(body->velocity(), direction * 4.0f), 1e-3f)
            << body->gameObject()->GetName();
    }
    for (auto* collider : player->humanoid()->GetComponentsInChildren<engine::Collider>())
        EXPECT_FALSE(collider->isTrigger) << collider->gameObject()->GetName() << " is solid";
    EXPECT_FALSE(player->ik()->enabled());

    // Then a ragdoll: away from the enemy, down to the ground, its joints within their limits.
    Transform* hips = Bone(engine::HumanBodyBones::Hips);
    Vector3 start = hips->position();
    float worstGap = 0.0f, settledBeyond = -180.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        worstGap = std::max(worstGap, WorstAnchorGap());
        if (frame >= 120)
            settledBeyond = std::max(settledBeyond, WorstSwingBeyondLimit());
    }
    Vector3 fallen = hips->position();
    ASSERT_TRUE(std::isfinite(fallen.x) && std::isfinite(fallen.y) && std::isfinite(fallen.z));
    EXPECT_LT(fallen.z, start.z - 0.3f) << "pushed away from the enemy";
    EXPECT_LT(fallen.y, start.y - 0.4f) << "fallen";
    EXPECT_GT(fallen.y, 0.0f) << "on the ground, not through it";
    EXPECT_LT(worstGap, 0.05f) << "no joint pulled apart";
    EXPECT_LT(settledBeyond, 3.0f) << "every joint within its cone once settled";
}

}  // namespace
