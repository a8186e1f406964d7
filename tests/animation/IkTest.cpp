/*
 * Checks inverse kinematics at two levels: the bare two-bone solver on three points, and the
 * animator's IK pass on a whole humanoid. Solver tests pass joints, target and hint to
 * SolveTwoBoneIk and apply the returned rotations through Limb. Animator tests fill the fields of
 * IkDriver, run a frame, and then read the bones. The driver hands its fields to the animator
 * inside the OnAnimatorIK callback, so they must be set before the frame that should use them.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "CaseName.h"
#include "HumanoidFixture.h"
#include "engine/animation/TwoBoneIk.h"
#include "engine/core/Behaviour.h"

using namespace engine;
using B = HumanBodyBones;

namespace {

// One sum tests all four parts: a NaN or infinity in any of them carries into the total, and
// opposite infinities add up to NaN.
bool Finite(Quaternion q) {
    return std::isfinite(q.x + q.y + q.z + q.w);
}

// Applies a solve to a limb given by three points, the way the animator does to transforms.
struct Limb {
    Vector3 root, mid, end;
    void Apply(const TwoBoneIkResult& r) {
        // Order matters. The root rotation swings both mid and end about the root, and only then
        // does the mid rotation turn the end about the joint's new place. Using the old mid in the
        // last step would change the lower bone's length.
        mid = root + r.rootDelta * (mid - root);
        end = root + r.rootDelta * (end - root);
        end = mid + r.midDelta * (end - mid);
    }
};

struct LimbCase {
    const char* what;
    Vector3 target;
    Vector3 hint;
    float hintWeight;
    // Where the end should land, which differs from target when the limb can't reach that far.
    Vector3 expectedEnd;
};

class TwoBone : public ::testing::TestWithParam<LimbCase> {};

TEST_P(TwoBone, BringsTheEndToTheTargetOrAsCloseAsTheLimbReaches) {
    const LimbCase& c = GetParam();
    // A straight limb hanging down, with two bones of length 1 and so a reach of 2.
    Limb limb{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
    // Kept as constants because Apply overwrites mid and end, so the original lengths can't be
    // measured afterwards.
    float upper = 1.0f, lower = 1.0f;
    TwoBoneIkResult result = SolveTwoBoneIk({limb.root, limb.mid, limb.end, c.target, c.hint, c.hintWeight});
    ASSERT_TRUE(Finite(result.rootDelta) && Finite(result.midDelta));
    limb.Apply(result);
    EXPECT_NEAR(Vector3::Distance(limb.end, c.expectedEnd), 0.0f, 1e-3f) << c.what;
    EXPECT_NEAR(Vector3::Distance(limb.root, limb.mid), upper, 1e-4f) << "bones keep their length";
    EXPECT_NEAR(Vector3::Distance(limb.mid, limb.end), lower, 1e-4f);
}

// The first target is sqrt(1.2² + 0.4²) = 1.26 from the root, within the reach of 2, so the end
// meets it. Targets at 5 and 3 are too far, and the end stops at 2 in their direction. Equal bones
// can fold back onto the root, and the 1e-3 tolerance lets the solver stop just short of that.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoBone,
    ::testing::Values(
        LimbCase{"reachable, bent toward the hint", {0, -1.2f, 0.4f}, {0, -1, 1}, 1.0f, {0, -1.2f, 0.4f}},
        LimbCase{"beyond reach stretches toward it", {0, -5, 0}, {0, 0, 1}, 1.0f, {0, -2, 0}},
        LimbCase{"straight limb, straight target", {3, 0, 0}, {}, 0.0f, {2, 0, 0}},
        LimbCase{"target folded onto the root joint", {0, 0, 0}, {0, -1, 1}, 1.0f, {0, -2e-5f, 0}}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(TwoBoneIk, TheMiddleJointBendsTowardTheHint) {
    for (float side : {-1.0f, 1.0f}) {
        Limb limb{{0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
        limb.Apply(SolveTwoBoneIk({limb.root, limb.mid, limb.end, {0, -1.4f, 0}, {side, -1, 0}, 1.0f}));
        // With the target 1.4 away, each bone of length 1 covers 0.7 along the axis, which puts
        // the joint sqrt(1 - 0.49) = 0.71 to the side. The hint chooses which side, and since it
        // has no Z part, the joint must stay at z = 0.
        EXPECT_GT(limb.mid.x * side, 0.5f) << "side " << side;
        EXPECT_NEAR(limb.mid.z, 0.0f, 1e-4f);
    }
}

TEST(TwoBoneIk, ZeroLengthBonesLeaveTheLimbAlone) {
    // Root and mid coincide, so the upper bone has no direction to turn from. One such bone is
    // enough to expect exact identity for both rotations, although the lower bone has length 1.
    TwoBoneIkResult result = SolveTwoBoneIk({{0, 0, 0}, {0, 0, 0}, {0, -1, 0}, {1, 1, 1}, {}, 1.0f});
    EXPECT_EQ(result.rootDelta, Quaternion::identity());
    EXPECT_EQ(result.midDelta, Quaternion::identity());
}

// Sets the IK of one pass from its fields, as a game behaviour does.
class IkDriver : public Behaviour, public AnimatorIkListener {
public:
    // One entry per callback, so a test can check both how often it came and for which layer.
    std::vector<int> layers;
    float handWeight = 0.0f;
    Vector3 handGoal;
    Quaternion handRotation;
    float lookWeight = 0.0f;
    Vector3 lookAt;
    // Left empty, the body calls are skipped altogether. Hand and look-at values are sent in every
    // pass instead, and there the weight decides whether they count.
    std::optional<Vector3> body;
    std::optional<Quaternion> bodyRotation;
    bool pinFeet = false;

    void OnAnimatorIK(int layerIndex) override {
        layers.push_back(layerIndex);
        auto* animator = GetComponent<Animator>();
        if (bodyRotation)
            animator->SetBodyRotation(*bodyRotation);
        if (body)
            animator->SetBodyPosition(*body);
        animator->SetLookAtWeight(lookWeight);
        animator->SetLookAtPosition(lookAt);
        // One weight drives the hand's position, its rotation and the elbow hint, so a test
        // switches the whole arm with one field.
        animator->SetIKPositionWeight(AvatarIKGoal::RightHand, handWeight);
        animator->SetIKRotationWeight(AvatarIKGoal::RightHand, handWeight);
        animator->SetIKHintPositionWeight(AvatarIKHint::RightElbow, handWeight);
        // Sent even at weight zero, so the weight-zero test proves that the weight, and not a
        // missing goal, leaves the hand alone.
        animator->SetIKPosition(AvatarIKGoal::RightHand, handGoal);
        animator->SetIKRotation(AvatarIKGoal::RightHand, handRotation);
        // Behind and below the right upper arm joint, which rests at (0.15, 1.5, 0); the negative
        // Z is what pulls the elbow back.
        animator->SetIKHintPosition(AvatarIKHint::RightElbow, {0.4f, 1.2f, -0.5f});
        if (pinFeet)
            for (auto [goal, x] :
                 {std::pair{AvatarIKGoal::LeftFoot, -0.1f}, std::pair{AvatarIKGoal::RightFoot, 0.1f}}) {
                // x = ±0.1 and y = 0.08 are the foot joints' rest positions from MakeHumanoid, so
                // pinning asks the feet to stay where they stood.
                animator->SetIKPositionWeight(goal, 1.0f);
                animator->SetIKPosition(goal, {x, 0.08f, 0});
            }
    }
};

class AnimatorIk : public AnimationTest {
protected:
    void SetUp() override {
        // The base goes first, because it registers the animation types and activates the scene
        // before the humanoid is built.
        AnimationTest::SetUp();
        h = MakeHumanoid(scene);
        // Placed on the root beside the animator, since the callback finds the animator with
        // GetComponent on its own object.
        driver = h.root->AddComponent<IkDriver>();
        h.animator->Play(MakeWaveClip());
    }
    TestHumanoid h;
    IkDriver* driver = nullptr;
};

TEST_F(AnimatorIk, TheCallbackGetsLayerZeroOncePerFrameAfterSampling) {
    Frame();
    Frame();
    EXPECT_EQ(driver->layers, (std::vector<int>{0, 0}));
    driver->SetEnabled(false);
    Frame();
    EXPECT_EQ(driver->layers.size(), 2u) << "a disabled behaviour gets no callback";
}

TEST_F(AnimatorIk, AHandGoalPlacesAndTurnsTheHand) {
    driver->handWeight = 1.0f;
    // About 0.44 m from the upper arm joint at rest, within the arm's 0.55 m, so the hand can be
    // expected to arrive and not merely point that way.
    driver->handGoal = {0.45f, 1.25f, 0.2f};
    driver->handRotation = Quaternion::Euler(0, 45, 0);
    Frame();
    EXPECT_NEAR(Vector3::Distance(h.Bone(B::RightHand)->position(), driver->handGoal), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(h.Bone(B::RightHand)->rotation(), driver->handRotation), 0.0f, 0.1f);
    EXPECT_LT(h.Bone(B::RightLowerArm)->position().z, h.Bone(B::RightUpperArm)->position().z)
        << "the elbow bends back toward its hint";
}

TEST_F(AnimatorIk, WeightZeroLeavesTheHandAnimatedAndGoalsLastOnePass) {
    // A second humanoid plays the same clip through the same frames without a driver. It shows
    // what pure animation gives, so the positions can be compared exactly.
    TestHumanoid plain = MakeHumanoid(scene, "Plain");
    plain.animator->Play(MakeWaveClip());
    driver->handWeight = 0.0f;
    driver->handGoal = {2, 2, 2};
    Frame();
    EXPECT_EQ(h.Bone(B::RightHand)->position(), plain.Bone(B::RightHand)->position());
    driver->handWeight = 1.0f;
    Frame();
    // Shows that IK did move the hand in this frame; without that, the final equality would prove
    // nothing.
    ASSERT_NE(h.Bone(B::RightHand)->position(), plain.Bone(B::RightHand)->position());
    driver->handWeight = 0.0f;
    Frame();
    EXPECT_EQ(Snapshot(*h.animator).values.size(), Snapshot(*plain.animator).values.size());
    EXPECT_EQ(h.Bone(B::RightHand)->position(), plain.Bone(B::RightHand)->position())
        << "the bend of an earlier frame is gone";
}

TEST_F(AnimatorIk, LookAtTurnsTheHeadTowardThePoint) {
    driver->lookWeight = 1.0f;
    // The point is fixed before the frame while the clip then moves the body slightly, which the
    // half degree of tolerance below allows for.
    driver->lookAt = h.Bone(B::Head)->position() + Vector3(1, 0, 1);
    Frame();
    Vector3 forward = h.Bone(B::Head)->forward();
    EXPECT_NEAR(Vector3::Angle(forward, Vector3(1, 0, 1)), 0.0f, 0.5f);
}

TEST_F(AnimatorIk, LookAtIsClampedToNinetyDegreesByDefault) {
    h.animator->StopPlayback();  // from the rest pose, facing +Z
    driver->lookWeight = 1.0f;
    driver->lookAt = h.Bone(B::Head)->position() + Vector3(1, 0, -1);
    Frame();
    // The point lies 135 degrees away from +Z. Clamped at 90, the head faces +X, which leaves 135
    // - 90 = 45 degrees to the point.
    EXPECT_NEAR(Vector3::Angle(h.Bone(B::Head)->forward(), Vector3(0, 0, 1)), 90.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(h.Bone(B::Head)->forward(), Vector3(1, 0, -1)), 45.0f, 0.5f);
}

TEST_F(AnimatorIk, BodyPlacementMovesTheCentreOfMassWhileFeetStayPinned) {
    Vector3 wanted{0.05f, 0.85f, 0.1f};
    driver->bodyRotation = Quaternion::Euler(0, 30, 0);
    driver->body = wanted;
    driver->pinFeet = true;
    Frame();
    EXPECT_NEAR(Quaternion::Angle(h.animator->bodyRotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(h.Bone(B::LeftFoot)->position().y, 0.08f, 1e-3f);
    EXPECT_NEAR(h.Bone(B::RightFoot)->position().x, 0.1f, 1e-3f);
    // The legs bent after the body was placed, which shifts the centre a little; the hips moved
    // by the full offset.
    EXPECT_NEAR(Vector3::Distance(h.animator->bodyPosition(), wanted), 0.0f, 0.05f);
}

TEST_F(AnimatorIk, NonFiniteGoalsAreIgnoredRatherThanSpreadingNaN) {
    // Full weights make sure the bad values are not simply masked by a weight of zero. One bad
    // component in each goal is enough, and the hand, the look-at and the body each get one.
    driver->handWeight = 1.0f;
    driver->handGoal = {NAN, 1, 0};
    driver->lookWeight = 1.0f;
    driver->lookAt = {0, INFINITY, 0};
    driver->body = Vector3(NAN, 0, 0);
    Frame();
    for (float v : Snapshot(*h.animator).values)
        ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
