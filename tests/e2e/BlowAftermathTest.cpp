// What a blow leaves behind on the real first level: the limb weights ease back to 0 within the
// hold and the release and the held limb goes back to its animated pose; the held limb's trail is
// handed to the level and fades to nothing; the struck enemy flies the way the finger swiped.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "level/Level.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "state/Data.h"
#include "state/LevelRoot.h"

namespace {

using engine::HumanBodyBones;

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The largest position weight of the limb effectors.
float LimbWeight(Player& player) {
    engine::FullBodyBipedIk& ik = *player.ik();
    float weight = 0.0f;
    for (engine::FullBodyEffector* effector :
         {&ik.leftHandEffector(), &ik.rightHandEffector(), &ik.leftFootEffector(), &ik.rightFootEffector()})
        weight = std::max(weight, effector->positionWeight);
    return weight;
}

PlayerIkTransform* TargetOf(Player& player, PlayerIkType type) {
    for (const Ref<PlayerIkTransform>& target : player.ikTransforms())
        if (target && target->ikType() == type)
            return target.get();
    return nullptr;
}

struct Limb {
    const char* name;
    PlayerIkType type;
    bool kick;  // aimed at the hips, a fist at the chest
};

class BlowRelease : public ::testing::TestWithParam<Limb> {};

TEST_P(BlowRelease, EveryLimbWeightIsBackToZeroAfterTheHoldAndReleaseAndTheLimbFollowsItsBoneAgain) {
    const Limb& limb = GetParam();
    LevelSession session(TestName() + limb.name);
    ASSERT_TRUE(WaitForSetIk(session));
    Enemy& striker = session.TargetEnemy();
    Vector3 aim = limb.kick ? HipsOf(session, striker) : session.Chest(striker);
    ASSERT_TRUE(DragOnto(session, limb.type, aim, "[Level.Attack] Striker"));
    Player& player = *session.data().level->player;
    session.Frame();
    ASSERT_TRUE(striker.killed());
    EXPECT_FLOAT_EQ(LimbWeight(player), 1.0f) << "the blow keeps the pose";
    // 0.4 s of real time held, then a linear release over 1 s.
    int frames = 1;
    for (; frames < 200 && LimbWeight(player) > 0.0f; ++frames) {
        if (frames == 20) {
            EXPECT_FLOAT_EQ(LimbWeight(player), 1.0f) << "still held";
        }
        if (frames == 54) {
            EXPECT_NEAR(LimbWeight(player), 0.5f, 0.05f) << "halfway through the release";
        }
        session.Frame();
    }
    EXPECT_LE(frames, static_cast<int>((0.4f + 1.0f) * 60.0f) + 3) << "the weights are back to 0 in time";
    EXPECT_GE(frames, static_cast<int>((0.4f + 1.0f) * 60.0f) - 3);
    session.RunUntil([] { return false; }, 3);
    PlayerIkTransform* target = TargetOf(player, limb.type);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->followBone());
    EXPECT_LT(Vector3::Distance(target->transform()->position(), target->boneTransform()->position()), 1e-3f)
        << "the limb is where its animation puts it";
    EXPECT_TRUE(session.exceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Limbs, BlowRelease,
                         ::testing::Values(Limb{"LeftHand", PlayerIkType::LeftHand, false},
                                           Limb{"RightHand", PlayerIkType::RightHand, false},
                                           Limb{"LeftLeg", PlayerIkType::LeftLeg, true},
                                           Limb{"RightLeg", PlayerIkType::RightLeg, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlowAftermath, TheHeldLimbsTrailIsHandedToTheLevelAndFadesToNothing) {
    LevelSession session(TestName());
    ASSERT_TRUE(WaitForSetIk(session));
    session.data().user->testIkTrail = true;
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] Striker"));
    Player& player = *session.data().level->player;
    PlayerIkTransform* fist = TargetOf(player, PlayerIkType::RightHand);
    engine::TrailRenderer* trail = fist->trailRenderer();
    ASSERT_TRUE(trail) << "the press gave the held fist a trail";
    EXPECT_EQ(trail->transform()->parent(), fist->transform());
    Transform* root = LevelRootTransform(*session.data().level);
    ASSERT_TRUE(session.RunUntil([&] { return trail->transform()->parent() == root; }, 60))
        << "the trail is handed to the level";
    Vector3 where = trail->transform()->position();
    ASSERT_TRUE(
        session.RunUntil([&] { return trail->startColor.a == 0.0f && trail->endColor.a == 0.0f; }, 400))
        << "the trail fades to nothing";
    EXPECT_LT(Vector3::Distance(trail->transform()->position(), where), 1e-4f)
        << "it stays where it was left";
    EXPECT_EQ(fist->trailRenderer(), trail);
    EXPECT_TRUE(session.exceptions().empty());
}

// The fling follows the swipe: whichever way the finger last moved onto the striker (the last two
// samples of the drag more than 2 pixels apart), the struck body flies that way on the screen.
struct Swipe {
    const char* name;
    Vector2 approach;  // the drag's way onto the chest, from the chest, in pixels per frame
};

class BlowDirection : public ::testing::TestWithParam<Swipe> {};

TEST_P(BlowDirection, TheStruckEnemyFliesAlongTheSwipe) {
    LevelSession session(TestName() + GetParam().name);
    ASSERT_TRUE(WaitForSetIk(session));
    Enemy& striker = session.TargetEnemy();
    LevelData& level = *session.data().level;
    Vector2 chest = session.Screen(session.Chest(striker));
    Vector2 start = session.HandleScreen(PlayerIkType::RightHand);
    Vector2 step = GetParam().approach;
    // Onto a point beside the chest, then on across it.
    Vector2 aside = chest - step * 10.0f;
    session.PointerDown(start);
    Vector2 swipe;
    bool landed = false;
    for (int frame = 1; frame <= 60 && !landed; ++frame) {
        Vector2 next = frame <= 10 ? start + (aside - start) * (static_cast<float>(frame) / 10.0f)
                                   : aside + step * static_cast<float>(frame - 10);
        session.PointerMove(next);
        session.Frame();
        landed = session.Logged("[Level.Attack] Striker");
        Vector3 last = level.pointerDownScreenPosition - level.prevPointerDownScreenPosition;
        swipe = {last.x, last.y};
    }
    ASSERT_TRUE(landed);
    ASSERT_GT(swipe.magnitude(), 2.0f);
    engine::Rigidbody* hips =
        striker.animator()->GetBoneTransform(HumanBodyBones::Hips)->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(session.RunUntil([&] { return hips->velocity().magnitude() > 1.0f; }, 10)) << "the fling";
    Vector3 at = hips->transform()->position();
    Vector2 flown = session.Screen(at + hips->velocity().normalized() * 0.3f) - session.Screen(at);
    float cosine = Vector2::Dot(flown.normalized(), swipe.normalized());
    EXPECT_GT(cosine, std::cos(20.0f * Mathf::Deg2Rad))
        << "flown (" << flown.x << ", " << flown.y << "), swiped (" << swipe.x << ", " << swipe.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Swipes, BlowDirection,
                         ::testing::Values(Swipe{"Upward", {0.0f, 8.0f}}, Swipe{"Leftward", {-8.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
