// The enemies' clips move the limb they are named for, as far as a blow has to reach.
#include "EnemyFixture.h"

using engine::HumanBodyBones;

namespace {

// One row of the table: the clip to load, whether it must loop, the limb to watch and the least
// reach it must show. Both minimums are inclusive, as they are checked with EXPECT_GE.
struct ClipCase {
    const char* name;
    const char* clip;
    bool loops;
    HumanBodyBones limb;
    // The limb's furthest reach over the clip, in the enemy's own space (it faces +Z).
    float minForward;
    float minHeight;
};

class EnemyClips : public EnemyTest, public ::testing::WithParamInterface<ClipCase> {};

// Plays the clip on a striker at the origin for 60 frames of 1/60 s, one second in all, and keeps
// the extremes seen. Forward and height are tracked apart, so the two peaks may fall in different
// frames.
TEST_P(EnemyClips, MoveTheirLimbAndKeepTheFeetOnTheFloor) {
    const ClipCase& c = GetParam();
    auto clip = Resources::Load<engine::AnimationClip>(c.clip);
    ASSERT_TRUE(clip) << c.clip;
    EXPECT_EQ(clip->isLooping(), c.loops);
    Enemy* enemy = Spawn("Enemies/Striker");
    ASSERT_TRUE(enemy);
    enemy->animator()->Play(clip);
    Transform* limb = Bone(enemy, c.limb);
    Transform* leftFoot = Bone(enemy, HumanBodyBones::LeftFoot);
    // Starting from the infinities lets the first frame set all three values, whatever their sign.
    float forward = -Mathf::Infinity, height = -Mathf::Infinity, lowestStandingFoot = Mathf::Infinity;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        Vector3 at = enemy->transform()->InverseTransformPoint(limb->position());
        forward = std::max(forward, at.z);
        height = std::max(height, at.y);
        lowestStandingFoot = std::min(lowestStandingFoot, leftFoot->position().y);
    }
    EXPECT_GE(forward, c.minForward);
    EXPECT_GE(height, c.minHeight);
    // For StepIn the watched limb is this same left foot, so it has to rise to 0.12 or more in one
    // frame and come below 0.1 in another.
    EXPECT_LT(lowestStandingFoot, 0.1f) << "the left foot stays down at some point";
    EXPECT_GT(lowestStandingFoot, 0.0f) << "never under the floor";
}

// The name of each row becomes part of a test name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Real, EnemyClips,
    ::testing::Values(
        ClipCase{"Guard", "Animations/EnemyGuard", true, HumanBodyBones::RightHand, 0.15f, 1.4f},
        ClipCase{"StepIn", "Animations/EnemyStepIn", true, HumanBodyBones::LeftFoot, 0.25f, 0.12f},
        ClipCase{"Punch", "Animations/EnemyPunch", false, HumanBodyBones::RightHand, 0.55f, 1.3f},
        ClipCase{"Kick", "Animations/EnemyKick", false, HumanBodyBones::RightFoot, 0.6f, 0.75f},
        ClipCase{"ShieldRaise", "Animations/EnemyShieldRaise", false, HumanBodyBones::LeftHand, 0.25f, 1.6f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
