/*
 * Checks the animator from bone lookup through clip playback, culling and centre of mass to
 * loading it from a prefab. Most tests build a humanoid in the fixture's scene, play the wave clip
 * and step time, either directly with StepAnimation or through the frame loop with Frame. The rule
 * behind the playback tests is that a pose depends on the clip time alone, not on earlier frames.
 * The content tests write a small prefab into a temporary content root, register the loaders and
 * load it from there.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CaseName.h"
#include "HumanoidFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"

using namespace engine;
using B = HumanBodyBones;

namespace {

TEST_F(AnimationTest, LooksUpMappedBonesAndNothingElse) {
    TestHumanoid h = MakeHumanoid(scene);
    EXPECT_TRUE(h.animator->isHuman());
    EXPECT_EQ(h.Bone(B::Hips), h.root->transform()->Find("Hips"));
    EXPECT_EQ(h.Bone(B::RightFoot), h.root->transform()->Find("Hips/RightUpperLeg/RightLowerLeg/RightFoot"));
    // An optional bone that the skeleton lacks gives null, not an error, so callers have to test
    // the result. LastBone gives null in the same way.
    EXPECT_EQ(h.Bone(B::UpperChest), nullptr) << "this skeleton has no upper chest";
    EXPECT_EQ(h.Bone(B::LastBone), nullptr);
}

TEST_F(AnimationTest, AMissingBonePathIsAContentErrorNamingBoneAndPath) {
    GameObject* root = GameObject::Create("Body", &scene);
    try {
        // Paths are resolved from the transform passed in. Body has no children, so "Hips/Head"
        // cannot be found, and mapping throws instead of leaving the bone unmapped.
        MapHumanBones(*root->transform(), {{B::Head, "Hips/Head"}});
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Head"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"Hips/Head\""));
    }
}

// The same time gives the same pose, whether reached by many small frames, a jump, a trip
// past it and back, or with IK goals set in frames before.
TEST_F(AnimationTest, AClipPlaysTheSamePoseForTheSameTimeHoweverItWasReached) {
    TestHumanoid byFrames = MakeHumanoid(scene, "ByFrames");
    TestHumanoid byJump = MakeHumanoid(scene, "ByJump");
    auto clip = MakeWaveClip();
    byFrames.animator->Play(clip);
    byJump.animator->Play(clip);

    // Uneven frames, with IK bending the arm on some of them.
    for (int i = 0; i < 50; ++i) {
        // A goal is set on 17 of the 50 frames, before the step that uses it. Frames without one
        // must not inherit the bent arm.
        if (i % 3 == 0) {
            byFrames.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
            byFrames.animator->SetIKPosition(AvatarIKGoal::LeftHand, {-0.3f, 1.2f, 0.3f});
        }
        // The steps cycle through 0.013, 0.017, 0.021 and 0.025 seconds, which adds up to about
        // 0.942 seconds after 50 frames.
        byFrames.animator->StepAnimation(0.013f + 0.004f * static_cast<float>(i % 4));
    }
    // Reading the time back hands the other animator the same rounded sum; a separately computed
    // total could differ in its last bits.
    float reached = byFrames.animator->time();
    // A zero step poses the body again at the same time with no goal set, which leaves the clip's
    // pose alone in the snapshot.
    byFrames.animator->StepAnimation(0.0f);
    PoseSnapshot framed = Snapshot(*byFrames.animator);

    // This lands near 4.64 seconds, well past the clip's length of 2, before going back to the
    // time under test.
    byJump.animator->SetTime(reached + 3.7f);
    byJump.animator->StepAnimation(0.0f);
    byJump.animator->SetTime(reached);
    byJump.animator->StepAnimation(0.0f);
    // The comparison is exact, so any rotation accumulated from frame to frame would show up here.
    EXPECT_EQ(Snapshot(*byJump.animator), framed);
}

TEST_F(AnimationTest, BonesTheClipDoesNotKeyGoBackToRest) {
    TestHumanoid h = MakeHumanoid(scene);
    Quaternion rest = h.Bone(B::RightLowerArm)->localRotation();
    // The wave clip has no keys for this bone. One step has to undo the 50 degrees, otherwise a
    // pose left by something else would stay on the body.
    h.Bone(B::RightLowerArm)->SetLocalRotation(Quaternion::Euler(0, 0, 50));
    h.animator->Play(MakeWaveClip());
    h.animator->StepAnimation(0.1f);
    EXPECT_EQ(h.Bone(B::RightLowerArm)->localRotation(), rest);
}

TEST_F(AnimationTest, TheFrameLoopStepsOnlyEnabledAnimatorsBySpeed) {
    TestHumanoid fast = MakeHumanoid(scene, "Fast");
    TestHumanoid off = MakeHumanoid(scene, "Off");
    fast.animator->speed = 2.0f;
    fast.animator->Play(MakeWaveClip());
    off.animator->Play(MakeWaveClip());
    off.animator->SetEnabled(false);
    for (int i = 0; i < 6; ++i)
        Frame(0.05f);
    // Six frames of 0.05 seconds at double speed make 0.6 seconds of clip time.
    EXPECT_NEAR(fast.animator->time(), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(off.animator->time(), 0.0f);
    // The root keys move the hips 0.1 forward per second, so 0.6 seconds give 0.06.
    EXPECT_NEAR(fast.Bone(B::Hips)->localPosition().z, 0.06f, 1e-5f) << "root keys move the hips";
}

TEST_F(AnimationTest, PlaysItsClipWhenEnabled) {
    GameObject* object = GameObject::Create("Auto", &scene);
    // The object is inactive while the component is added, so the clip is in place before
    // activation enables the animator and starts it.
    object->SetActive(false);
    auto* animator = object->AddComponent<Animator>();
    animator->clip = MakeWaveClip();
    object->SetActive(true);
    EXPECT_TRUE(animator->isPlaying());
    Frame(0.1f);
    EXPECT_NEAR(animator->time(), 0.1f, 1e-6f);
}

// One mode and visibility with the outcome expected: whether clip time moves on and whether bones
// are written are separate results.
struct CullingCase {
    AnimatorCullingMode mode;
    bool visible;
    bool timeAdvances;
    bool poseWritten;
};

class Culling : public AnimationTest, public ::testing::WithParamInterface<CullingCase> {
protected:
    void TearDown() override {
        // The visibility test is static and holds a lambda that refers to a local of the test
        // body. It has to be cleared before another animator steps, or it would read a variable
        // that no longer exists.
        Animator::visibilityTest = nullptr;
        AnimationTest::TearDown();
    }
};

TEST_P(Culling, FollowsTheModeWhenOffScreen) {
    const CullingCase& c = GetParam();
    TestHumanoid h = MakeHumanoid(scene);
    h.animator->cullingMode = c.mode;
    h.animator->Play(MakeWaveClip());
    bool visible = c.visible;
    Animator::visibilityTest = [&](const Animator&) { return visible; };
    Quaternion rest = h.Bone(B::LeftUpperArm)->localRotation();
    h.animator->StepAnimation(0.5f);
    // Both sides are booleans, so a case fails when something happens that should not as well as
    // when something is missing. At 0.5 seconds the keyed arm is well away from rest.
    EXPECT_EQ(h.animator->time() > 0.0f, c.timeAdvances);
    EXPECT_EQ(h.Bone(B::LeftUpperArm)->localRotation() != rest, c.poseWritten);
}

std::string CullingCaseName(const ::testing::TestParamInfo<CullingCase>& info) {
    // The names are indexed by the mode's numeric value, so their order has to match the enum, and
    // a new mode needs a name here.
    constexpr const char* kModes[] = {"AlwaysAnimate", "CullUpdateTransforms", "CullCompletely"};
    return CaseName(kModes[static_cast<int>(info.param.mode)], info.param.visible ? "visible" : "hidden");
}

// CullCompletely appears both hidden and visible, which shows that being off screen stops it, not
// the mode alone. CullUpdateTransforms keeps time running while hidden, so playback does not fall
// behind.
INSTANTIATE_TEST_SUITE_P(
    Modes, Culling,
    ::testing::Values(CullingCase{AnimatorCullingMode::AlwaysAnimate, false, true, true},
                      CullingCase{AnimatorCullingMode::CullUpdateTransforms, false, true, false},
                      CullingCase{AnimatorCullingMode::CullCompletely, false, false, false},
                      CullingCase{AnimatorCullingMode::CullCompletely, true, true, true}),
    CullingCaseName);

TEST_F(AnimationTest, BodyPositionIsTheCentreOfMassOfTheSegments) {
    TestHumanoid h = MakeHumanoid(scene);
    Vector3 centre = h.animator->bodyPosition();
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f) << "a symmetric body has its centre on the middle plane";
    // The height limits are deliberately wide: they catch a centre at the feet or above the head
    // without fixing the exact segment masses.
    EXPECT_GT(centre.y, 0.6f);
    EXPECT_LT(centre.y, 1.4f);
    // Raising the right arm over the head lifts the centre, and pulls it off the right side
    // the outstretched arm reached out to.
    h.Bone(B::RightUpperArm)->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Vector3 raised = h.animator->bodyPosition();
    EXPECT_GT(raised.y, centre.y);
    // The right side is positive x. With that arm raised, the left arm still reaches out and
    // outweighs it, and the margin is far above rounding error.
    EXPECT_LT(raised.x, -0.005f);
}

TEST_F(AnimationTest, AnAnimatorWithoutBonesFallsBackToItsObject) {
    GameObject* object = GameObject::Create("Prop", &scene);
    object->transform()->SetPosition({3, 0, 1});
    auto* animator = object->AddComponent<Animator>();
    EXPECT_FALSE(animator->isHuman());
    // Without a bone map there are no segments to weigh, so the object's own position stands in
    // for the centre.
    EXPECT_EQ(animator->bodyPosition(), Vector3(3, 0, 1));
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    animator->StepAnimation(0.1f);  // nothing to pose, nothing to break
}

// Adds a temporary content root to the animation fixture, so that prefabs go through the real
// loaders.
class AnimatorContent : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("slowstrike-animator-" +
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid())));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Chars");
        // Both registrations come before any load: the prefab has to be readable as an asset and
        // "Animator" known as a component type.
        RegisterAssetLoaders();
        RegisterAnimationTypes();
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        // The tests load different texts under the same path, "Chars/Char", so loaded assets are
        // dropped before the next test. The base fixture is torn down last, mirroring SetUp.
        Resources::UnloadAll();
        std::filesystem::remove_all(root);
        AnimationTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }
    std::filesystem::path root;
};

// %HEAD% is a placeholder inside the second bone's reference. The child object itself keeps the
// name "Head", so any other replacement points at an object that does not exist.
const char* kCharacter = R"({"name": "Char", "components": [{"type": "Animator", "fields": {
    "bones": [{"bone": "Hips", "transform": {"ref": "Hips"}}, {"bone": "Head", "transform": {"ref": "Hips/%HEAD%"}}],
    "cullingMode": 0, "speed": 1.5}}],
  "children": [{"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Head", "position": [0, 0.7, 0]}]}]})";

std::string Character(const std::string& head) {
    std::string text = kCharacter;
    // Six is the length of the placeholder, which occurs once in the text.
    text.replace(text.find("%HEAD%"), 6, head);
    return text;
}

TEST_F(AnimatorContent, LoadsTheBoneMapAndCopiesItOntoInstances) {
    Write("Chars/Char.prefab.json", Character("Head"));
    auto prefab = Resources::Load<Prefab>("Chars/Char");
    ASSERT_TRUE(prefab);
    GameObject* copy = Instantiate(prefab->root(), nullptr);
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::AlwaysAnimate);
    // The copy's map has to lead to the copy's own head. A map copied as plain pointers would
    // still lead into the prefab.
    EXPECT_EQ(animator->GetBoneTransform(B::Head), copy->transform()->Find("Hips/Head"));
}

TEST_F(AnimatorContent, ABoneMappedToAMissingObjectIsAContentErrorNamingObjectAndField) {
    Write("Chars/Char.prefab.json", Character("Skull"));
    try {
        Resources::Load<Prefab>("Chars/Char");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Hips/Skull"));
        // Indices count from zero, so the head, second in the list, is bones[1].
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Animator.bones[1].transform"));
    }
}

TEST_F(AnimatorContent, AnUnknownBoneNameIsAContentError) {
    std::string text = Character("Head");
    // The search text includes the following "transform" key, so it matches the bone's name and
    // not the child object's. Six characters cover "Head" with its quotes; the reference stays
    // valid, which leaves the bone name as the sole error.
    text.replace(text.find("\"Head\", \"transform\""), 6, "\"Tail\"");
    Write("Chars/Char.prefab.json", text);
    EXPECT_THROW(Resources::Load<Prefab>("Chars/Char"), ContentError);
}

}  // namespace
