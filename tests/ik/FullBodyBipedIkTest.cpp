/*
 * Runs the full body IK component inside a live frame loop and compares the bones with the pose
 * that animation alone gives. The fixtures build on each other: a scene with animation and IK,
 * then a character whose animated pose is recorded with the solver off, then a collector for
 * logged errors. Tests move targets, set weights, run frames and read the bones back, and exact
 * equality with the recorded pose shows that the solver left nothing behind. The last tests use
 * just the scene and check how settings survive prefab loading and instantiation.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "IkCharacter.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine::test {
namespace {

using B = HumanBodyBones;
using ::testing::HasSubstr;

constexpr float kMillimetre = 1e-3f;

// A running scene with animation and IK in its frame loop.
class IkSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterAnimationTypes();
        RegisterIkTypes();
        Scene::SetActive(&scene);
        RegisterAnimation(loop);
        RegisterIk(loop);
    }
    // The scene is a member of the fixture and dies with it, so the global pointer to it must be
    // cleared first.
    void TearDown() override { Scene::SetActive(nullptr); }
    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    // Must stay declared before the loop, which is constructed from it and destroyed ahead of it.
    Scene scene{"ik test"};
    FrameLoop loop{scene};
};

// Where the hand is when the late update runs.
class LateProbe : public Behaviour {
public:
    Ref<Transform> watched;
    Vector3 seen;

protected:
    // Copies the position during the frame, so a test can tell a bone solved in time for late
    // updates from one that is only right once the frame has ended.
    void LateUpdate() override { seen = watched->position(); }
};

// Holds the spine and the left arm in a bent pose so that the animated pose is not the rest pose.
std::shared_ptr<AnimationClip> HoldClip() {
    auto clip = std::make_shared<AnimationClip>();
    // Each track has a single key at time 0, so the clip gives the same pose at whatever time it
    // is sampled. That constancy is what lets later frames be compared exactly with one recorded
    // snapshot.
    clip->SetBoneKeys(B::Spine, {{0.0f, Quaternion::Euler(5, 10, 0)}});
    clip->SetBoneKeys(B::LeftLowerArm, {{0.0f, Quaternion::Euler(0, 30, 0)}});
    clip->SetRootPositionKeys({{0.0f, {0.0f, 0.95f, 0.02f}}});
    clip->SetLooping(true);
    return clip;
}

class FullBodyBipedIkTest : public IkSceneTest {
protected:
    void SetUp() override {
        IkSceneTest::SetUp();
        character = MakeIkCharacter(scene);
        character.animator->Play(HoldClip());
        // The pose the animation alone gives.
        character.ik->SetEnabled(false);
        Frame();
        // Must be taken after a frame has run with the solver off and before it is switched on
        // again, since every "as animated" check compares against this snapshot.
        animated = LocalPose(character);
        character.ik->SetEnabled(true);
    }

    FullBodyEffector& Effector(BipedEffector which) { return character.ik->solver.effector(which); }
    // Moves the target object rather than the effector's own position, and takes effect at the
    // next Frame. The rotation weight is left as it was.
    void Drive(BipedEffector which, Vector3 target, float weight = 1.0f) {
        Effector(which).target->SetPosition(target);
        Effector(which).positionWeight = weight;
    }
    bool AllFinite() const {
        for (float value : LocalPose(character))
            if (!std::isfinite(value))
                return false;
        return true;
    }

    IkCharacter character;
    std::vector<float> animated;
};

// The test sets no weight itself, so it also holds the effectors to starting at 0. Three frames
// are run so that a small error building up from frame to frame would break the exact comparison.
TEST_F(FullBodyBipedIkTest, EveryWeightZeroLeavesEveryBoneExactlyAsAnimated) {
    // Targets moved away do not matter while their weights are 0.
    for (int i = 0; i < kBipedEffectorCount; ++i)
        Effector(static_cast<BipedEffector>(i)).target->SetPosition({1.0f, 2.0f, 3.0f});
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(LocalPose(character), animated) << "frame " << frame;
    }
}

// One drag: in frame n the target is at start + step * n. For "left hand forward" frame 3 gives
// (-0.4, 1.1 + 0.09, 0.3 + 0.06) = (-0.4, 1.19, 0.36).
struct DragCase {
    const char* name;
    BipedEffector effector;
    B bone;
    Vector3 start;
    Vector3 step;
};

const DragCase kDrags[] = {
    {"left hand forward", BipedEffector::LeftHand, B::LeftHand, {-0.4f, 1.1f, 0.3f}, {0.0f, 0.03f, 0.02f}},
    {"right hand up", BipedEffector::RightHand, B::RightHand, {0.3f, 1.7f, 0.25f}, {0.02f, -0.02f, 0.0f}},
    {"left foot raised", BipedEffector::LeftFoot, B::LeftFoot, {-0.2f, 0.3f, 0.35f}, {0.0f, 0.05f, 0.03f}},
    {"right foot kick", BipedEffector::RightFoot, B::RightFoot, {0.1f, 0.9f, 0.6f}, {0.0f, 0.02f, 0.02f}},
};

TEST_F(FullBodyBipedIkTest, ADraggedTargetAtFullWeightIsReachedWithinAMillimetreBeforeTheLateUpdate) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.name);
        auto* probe = character.root->AddComponent<LateProbe>();
        probe->watched = character.Bone(c.bone);
        // Taken once before the drag, so all four frames are compared with the same undisturbed
        // hips.
        Vector3 hips = character.Bone(B::Hips)->position();
        for (int frame = 0; frame < 4; ++frame) {
            Vector3 target = c.start + c.step * static_cast<float>(frame);
            Drive(c.effector, target);
            Frame();
            EXPECT_LT(Vector3::Distance(character.Bone(c.bone)->position(), target), kMillimetre) << frame;
            // The check above reads the bone after the whole frame; this one reads what the probe
            // saw during it. A solve that ran after the late update would pass the first and fail
            // here.
            EXPECT_LT(Vector3::Distance(probe->seen, target), kMillimetre) << "late update, frame " << frame;
            EXPECT_EQ(character.Bone(B::Hips)->position(), hips) << "a reachable target leaves the body";
        }
        // Lets go of this limb before the next row, which must drive its own limb alone and start
        // from the animated pose.
        Effector(c.effector).positionWeight = 0.0f;
        // The probe is added once per row, so it is removed here to keep the rows from piling
        // probes onto the character.
        Object::DestroyImmediate(probe);
        Frame();
        EXPECT_EQ(LocalPose(character), animated) << "weight back at 0 gives back the animated pose";
    }
}

TEST_F(FullBodyBipedIkTest, AMovedLimbRootIsPutBackWhenTheWeightsReturnToZero) {
    // Driving the shoulder shifts the upper arm joint itself, not just its rotation. The clip has
    // no position key for that bone, so the final comparison checks that the shift does not
    // outlive the weights.
    Drive(BipedEffector::LeftShoulder,
          character.Bone(B::LeftUpperArm)->position() + Vector3(0.0f, 0.08f, 0.05f));
    Drive(BipedEffector::LeftHand, {-0.5f, 1.3f, 0.3f});
    // A local position, measured from the foot, so it must stay the same however the foot is
    // placed.
    Vector3 toes = character.Bone(B::LeftToes)->localPosition();
    Frame();
    // The second frame begins with bones the first one has already moved, which is the case where
    // a shift could be applied twice.
    Frame();
    EXPECT_LT(Vector3::Distance(character.Bone(B::LeftHand)->position(), {-0.5f, 1.3f, 0.3f}), kMillimetre);
    EXPECT_EQ(character.Bone(B::LeftToes)->localPosition(), toes) << "toes ride along on the foot";
    Effector(BipedEffector::LeftShoulder).positionWeight = 0.0f;
    Effector(BipedEffector::LeftHand).positionWeight = 0.0f;
    Frame();
    EXPECT_EQ(LocalPose(character), animated);
}

TEST_F(FullBodyBipedIkTest, ADisabledSolverLeavesTheAnimatedPoseAlone) {
    // The three drives cover different kinds of change: a shifted limb root, a bent leg and a hand
    // target too far away to reach.
    Drive(BipedEffector::LeftThigh, character.Bone(B::LeftUpperLeg)->position() + Vector3(0.0f, 0.05f, 0.1f));
    Drive(BipedEffector::LeftFoot, {-0.2f, 0.3f, 0.35f});
    Drive(BipedEffector::RightHand, {3.0f, 1.4f, 0.0f});
    Frame();
    // Proves that the solver had changed the pose; without this the last check would also pass for
    // a solver that never did anything.
    ASSERT_NE(LocalPose(character), animated);
    // The death sequence switches the solver off mid-level.
    character.ik->SetEnabled(false);
    Frame();
    EXPECT_EQ(LocalPose(character), animated);
}

TEST_F(FullBodyBipedIkTest, AnOutOfReachHandWithFullPullDragsTheBodyWhileAPinnedFootHolds) {
    // Using the foot's present position as its target at weight 1 pins it, while the left foot at
    // weight 0 is free to go along with the body.
    Vector3 foot = character.Bone(B::RightFoot)->position();
    Drive(BipedEffector::RightFoot, foot);
    Effector(BipedEffector::LeftFoot).positionWeight = 0.0f;
    // The arm chain's pull is not set here, so the test depends on its default being strong enough
    // to drag the hips more than 0.05.
    Drive(BipedEffector::LeftHand, {-1.3f, 1.5f, 0.3f});
    // Still the animated position, because Drive has only moved targets and no frame has run
    // since.
    Vector3 hips = character.Bone(B::Hips)->position();
    Frame();
    EXPECT_GT(Vector3::Distance(character.Bone(B::Hips)->position(), hips), 0.05f);
    EXPECT_LT(Vector3::Distance(character.Bone(B::RightFoot)->position(), foot), kMillimetre);
}

// The character has no upper chest: the hips, spine, chest and clavicle lean the reach in, and the bones
// return to their animated pose when the weight is let go.
TEST_F(FullBodyBipedIkTest, AFarReachBendsTheCharactersTrunkAndLettingGoPutsItBack) {
    for (B foot : {B::LeftFoot, B::RightFoot})
        Drive(foot == B::LeftFoot ? BipedEffector::LeftFoot : BipedEffector::RightFoot,
              character.Bone(foot)->position());
    const Vector3 target{-1.4f, 1.3f, 0.9f};
    Drive(BipedEffector::LeftHand, target);
    std::vector<Quaternion> before;
    // The chain from the pelvis out to the reaching arm. LeftShoulder is the clavicle here; the
    // arm itself starts at LeftUpperArm.
    const B bending[] = {B::Hips, B::Spine, B::Chest, B::LeftShoulder};
    for (B bone : bending)
        before.push_back(character.Bone(bone)->localRotation());
    const Quaternion rightShoulder = character.Bone(B::RightShoulder)->localRotation();
    Frame();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_GT(Quaternion::Angle(character.Bone(bending[i])->localRotation(), before[i]), 0.5f)
            << HumanBoneName(bending[i]);
    }
    // Compared in local space: the chest carries this clavicle along in the world, but its
    // rotation relative to the chest must not change.
    EXPECT_LT(Quaternion::Angle(character.Bone(B::RightShoulder)->localRotation(), rightShoulder), 1e-3f)
        << "the other clavicle rides along";
    character.ik->solver.StiffenTrunk();
    // Read after the trunk is stiffened but before the next frame, so it is still the result of
    // the bending trunk. Both solves share the same targets, which leaves the stiffness as the
    // only difference between them.
    Vector3 bentHand = character.Bone(B::LeftHand)->position();
    Frame();
    EXPECT_LT(Vector3::Distance(bentHand, target),
              Vector3::Distance(character.Bone(B::LeftHand)->position(), target) - 0.01f)
        << "the stiff trunk leaves the hand farther off";
    // The pinned feet are let go together with the hand, since the exact comparison below needs
    // every effector back at weight 0.
    Effector(BipedEffector::LeftHand).positionWeight = 0.0f;
    Effector(BipedEffector::LeftFoot).positionWeight = 0.0f;
    Effector(BipedEffector::RightFoot).positionWeight = 0.0f;
    Frame();
    EXPECT_EQ(LocalPose(character), animated);
}

// Puts a hand on its own shoulder and a foot on its own hip, where the direction from limb root to
// target has length 0 and normalizing it would give NaN. A target 50 units out and a shoulder
// pulled onto the pelvis strain the other extremes, at both ends of the pull range.
TEST_F(FullBodyBipedIkTest, DegenerateTargetsGiveFinitePoses) {
    // These points are read before the loop, so the second pull value gets the same targets even
    // though the first has already deformed the body.
    const Vector3 pelvis = character.Bone(B::Hips)->position();
    const Vector3 leftShoulder = character.Bone(B::LeftUpperArm)->position();
    const Vector3 rightHip = character.Bone(B::RightUpperLeg)->position();
    for (float pull : {0.0f, 1.0f}) {
        character.ik->leftArmChain().pull = pull;
        character.ik->rightLegChain().pull = pull;
        Drive(BipedEffector::LeftHand, leftShoulder);
        Drive(BipedEffector::RightFoot, rightHip);
        Drive(BipedEffector::RightHand, {50.0f, 1.4f, 0.0f});
        Drive(BipedEffector::Body, pelvis, 0.5f);
        Drive(BipedEffector::LeftShoulder, pelvis);
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        EXPECT_TRUE(AllFinite()) << "pull " << pull;
    }
}

class FullBodyBipedIkErrors : public FullBodyBipedIkTest {
protected:
    void SetUp() override {
        FullBodyBipedIkTest::SetUp();
        Log::SetEcho(false);
        // The subscription starts after the base SetUp, so only errors from the test body are
        // collected. The callback holds this, which is why TearDown unsubscribes before anything
        // else.
        subscription = Log::Subscribe([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error)
                errors.push_back(text);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(subscription);
        Log::SetEcho(true);
        FullBodyBipedIkTest::TearDown();
    }
    int subscription = 0;
    std::vector<std::string> errors;
};

TEST_F(FullBodyBipedIkErrors, AWeightOutOfRangeIsLoggedOnceNamingTheSolverAndLeavesThePose) {
    Drive(BipedEffector::LeftHand, {-0.4f, 1.1f, 0.3f}, 2.0f);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // The bad weight is there in all three frames but may be reported only once, or a running game
    // would fill its log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("FullBodyBipedIk on \"Character\""));
    EXPECT_THAT(errors[0], HasSubstr("left hand effector position weight is 2"));
    EXPECT_EQ(LocalPose(character), animated);
    // Correcting the weight is enough: the solver picks up again in the next frame without being
    // switched off and on.
    Effector(BipedEffector::LeftHand).positionWeight = 1.0f;
    Frame();
    EXPECT_LT(Vector3::Distance(character.Bone(B::LeftHand)->position(), {-0.4f, 1.1f, 0.3f}), kMillimetre);
}

TEST_F(FullBodyBipedIkErrors, ATargetDestroyedMidLevelLeavesTheEffectorOnItsOwnPosition) {
    FullBodyEffector& hand = Effector(BipedEffector::LeftHand);
    // The effector's own position is set apart from its target, which still sits on the bone, so
    // reaching this point shows that the solver has fallen back on it.
    hand.position = {-0.4f, 1.1f, 0.3f};
    hand.positionWeight = 1.0f;
    Object::DestroyImmediate(hand.target->gameObject());
    Frame();
    EXPECT_TRUE(errors.empty());
    EXPECT_LT(Vector3::Distance(character.Bone(B::LeftHand)->position(), hand.position), kMillimetre);
}

TEST_F(FullBodyBipedIkErrors, TheHumanoidIsFoundAboveOrBelowTheSolverOrMustBeNamed) {
    // The character's own solver is switched off so that only the solvers placed below can bring
    // the hand to the target.
    character.ik->SetEnabled(false);
    auto place = [&](Transform* where) {
        auto* ik = where->gameObject()->AddComponent<FullBodyBipedIk>();
        ik->solver.leftHandEffector().position = {-0.4f, 1.1f, 0.3f};
        ik->solver.leftHandEffector().positionWeight = 1.0f;
        return ik;
    };
    auto reached = [&] {
        return Vector3::Distance(character.Bone(B::LeftHand)->position(), {-0.4f, 1.1f, 0.3f}) < kMillimetre;
    };
    FullBodyBipedIk* below = place(character.Bone(B::Spine));
    Frame();
    EXPECT_TRUE(reached()) << "humanoid above the solver";
    // Switched off before the next placement, or this solver would keep the hand at the target and
    // hide that the other one does nothing.
    below->SetEnabled(false);

    // Rig is a sibling of Model, so the animator is neither above nor below it and the search has
    // to fail.
    GameObject* sibling = GameObject::Create("Rig", &scene);
    sibling->transform()->SetParent(character.root->transform());
    FullBodyBipedIk* aside = place(sibling->transform());
    Frame();
    EXPECT_FALSE(reached());
    // A single error also shows that the solver on the spine, which ran first, found its humanoid
    // without complaint.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("FullBodyBipedIk on \"Character/Rig\": no humanoid animator"));
    aside->humanoid = character.animator;
    Frame();
    EXPECT_TRUE(reached()) << "humanoid named";
}

TEST_F(FullBodyBipedIkErrors, AHumanoidWithoutAHandBoneIsNamed) {
    std::erase_if(character.animator->bones, [](const HumanBone& b) { return b.bone == B::LeftHand; });
    // The animator has to take up the shortened bone map before the frame runs.
    character.animator->Rebind();
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("the humanoid maps no LeftHand bone"));
}

class FullBodyBipedIkContent : public IkSceneTest {};

TEST_F(FullBodyBipedIkContent, PrefabsSetUpTheSolverAndUnknownFieldsAreNamed) {
    const char* text = R"({"name": "Player", "components": [{"type": "FullBodyBipedIk", "fields": {
        "solver": {"iterations": 6, "leftHand": {"target": {"ref": "Hand"}, "positionWeight": 0.5,
                   "maintainRelativePositionWeight": 1}, "leftArm": {"pull": 0.25, "bendHint": [0, 1, 0]},
                   "head": {"rotationWeight": 0.5}, "chestBend": {"stiffness": 0.8, "maxAngle": 12}}}}],
      "children": [{"name": "Hand", "position": [1, 2, 3]}]})";
    auto prefab = LoadPrefabText(text, "Players/Player.prefab.json");
    auto* ik = prefab->root()->GetComponent<FullBodyBipedIk>();
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->solver.iterations, 6);
    // The "ref" in the prefab text must end up as a pointer to the child with that name inside the
    // loaded prefab.
    EXPECT_EQ(ik->leftHandEffector().target.get(), prefab->root()->transform()->Find("Hand"));
    EXPECT_EQ(ik->leftHandEffector().positionWeight, 0.5f);
    EXPECT_EQ(ik->leftHandEffector().maintainRelativePositionWeight, 1.0f);
    EXPECT_EQ(ik->leftArmChain().pull, 0.25f);
    EXPECT_EQ(ik->leftArmChain().bendHint, Vector3(0, 1, 0));
    EXPECT_EQ(ik->rightArmChain().bendHint, kArmBendHint) << "unset fields keep their defaults";
    EXPECT_EQ(ik->headEffector().rotationWeight, 0.5f);
    EXPECT_EQ(ik->bend(BipedBendBone::Chest).stiffness, 0.8f);
    EXPECT_EQ(ik->bend(BipedBendBone::Chest).maxAngle, 12.0f);
    EXPECT_EQ(ik->bend(BipedBendBone::Spine).stiffness, kDefaultBends[Index(BipedBendBone::Spine)].stiffness);

    std::string bad = text;
    // Replaces the six characters of the quoted key with a misspelt one. The error must give the
    // whole path, solver.leftArm.pul, so that an author can find the field.
    bad.replace(bad.find("\"pull\""), 6, "\"pul\"");
    EXPECT_THAT([&] { LoadPrefabText(bad, "Players/Player.prefab.json"); },
                ::testing::ThrowsMessage<ContentError>(HasSubstr("solver.leftArm.pul")));
}

TEST_F(FullBodyBipedIkContent, InstantiateCopiesTheSettingsOntoTheCopysOwnTargets) {
    IkCharacter original = MakeIkCharacter(scene);
    // Names the humanoid explicitly, so that the copy has a reference to carry over; it must then
    // point at the copy's own animator and not at the original's.
    original.ik->humanoid = original.animator;
    original.ik->leftHandEffector().positionWeight = 0.75f;
    original.ik->rightArmChain().pull = 0.5f;
    original.ik->solver.iterations = 2;
    original.ik->bend(BipedBendBone::Neck).maxAngle = 5.0f;
    GameObject* copy = Instantiate(original.root, nullptr);
    auto* ik = copy->GetComponent<FullBodyBipedIk>();
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->humanoid.get(), copy->transform()->Find("Model")->GetComponent<Animator>());
    EXPECT_EQ(ik->leftHandEffector().target.get(), copy->transform()->Find("Targets/LeftHand"));
    EXPECT_EQ(ik->leftHandEffector().positionWeight, 0.75f);
    EXPECT_EQ(ik->rightArmChain().pull, 0.5f);
    EXPECT_EQ(ik->solver.iterations, 2);
    EXPECT_EQ(ik->bend(BipedBendBone::Neck).maxAngle, 5.0f);
}

}  // namespace
}  // namespace engine::test
