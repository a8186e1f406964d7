/*
 * Runs animator passes over a humanoid and compares the goals and weights that reach the animator,
 * and the bones that result, with what the drivers hold. SetUp puts the relay and then the probe
 * on the humanoid's root, so one pass goes from driver to relay to animator to probe. AddDriver
 * makes drivers on objects of their own that all point at that one relay. A test changes a driver,
 * calls Frame() to run a pass, then reads the probe or the bones. The last test needs no humanoid
 * and works on a bare scene.
 */
#include <gmock/gmock.h>

#include "HumanoidFixture.h"
#include "player/IkAnimation.h"
#include "player/IkAnimationTarget.h"

namespace {

using B = engine::HumanBodyBones;
using engine::AvatarIKGoal;

// Bound on how far a solved bone may lie from its goal; values that are only passed along, such as
// weights, are compared exactly.
constexpr float kMillimetre = 1e-3f;

// Reads the goals of the pass after the relay has set them: it sits on the animator's object after the
// relay, and the animator calls its listeners in component order.
class GoalProbe : public Behaviour, public engine::AnimatorIkListener {
public:
    engine::Animator* animator = nullptr;
    Vector3 rightHand;
    // Starts at -1, which no test expects, so a pass in which OnAnimatorIK never ran fails the
    // weight checks instead of looking like weight 0.
    float rightHandWeight = -1.0f;
    Vector3 leftHand;
    float leftHandWeight = -1.0f;
    Vector3 leftFoot;
    float leftFootWeight = -1.0f;

    // The argument is ignored and each call overwrites the last reading, so after Frame() the
    // fields hold the latest pass.
    void OnAnimatorIK(int) override {
        rightHand = animator->GetIKPosition(AvatarIKGoal::RightHand);
        rightHandWeight = animator->GetIKPositionWeight(AvatarIKGoal::RightHand);
        leftHand = animator->GetIKPosition(AvatarIKGoal::LeftHand);
        leftHandWeight = animator->GetIKPositionWeight(AvatarIKGoal::LeftHand);
        leftFoot = animator->GetIKPosition(AvatarIKGoal::LeftFoot);
        leftFootWeight = animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot);
    }
};

class IkAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        humanoid = MakeHumanoid(scene);
        relay = humanoid.root->AddComponent<IkAnimationTarget>();
        probe = humanoid.root->AddComponent<GoalProbe>();
        // OnAnimatorIK follows this pointer without a check, so it must be set before the first
        // frame runs.
        probe->animator = humanoid.animator;
    }

    // A driver on an object of its own, with goals every limb of the humanoid can reach from there.
    IkAnimation* AddDriver(const std::string& name, Vector3 at = {}) {
        GameObject* object = GameObject::Create(name, &scene);
        object->transform()->SetPosition(at);
        // Inactive while it is set up: enabling takes the bones from the target's skeleton, so
        // target has to be in place before the last SetActive.
        object->SetActive(false);
        auto* driver = object->AddComponent<IkAnimation>();
        driver->target = relay;
        // Goals are offsets from the driver's own place: with the driver at (0, 0, 0.05) the left
        // foot's goal is (-0.15, 0.2, 0.2) in the world.
        driver->ikLeftFootGoalLocalPosition = {-0.15f, 0.2f, 0.15f};
        driver->ikRightFootGoalLocalPosition = {0.15f, 0.2f, 0.1f};
        object->SetActive(true);
        return driver;
    }

    Vector3 BonePosition(B bone) const { return humanoid.Bone(bone)->position(); }

    TestHumanoid humanoid;
    IkAnimationTarget* relay = nullptr;
    GoalProbe* probe = nullptr;
};

TEST_F(IkAnimationTest, BeforeAnyDriverRegistersTheRelayLeavesThePassAlone) {
    PoseSnapshot rest = Snapshot(*humanoid.animator);
    Frame();
    EXPECT_EQ(Snapshot(*humanoid.animator), rest);
    // 0 and not the probe's initial -1: the pass did run, and nobody set a weight in it.
    EXPECT_EQ(probe->leftFootWeight, 0.0f);
}

TEST_F(IkAnimationTest, FeetArePinnedAtFullWeightOnTheirStoredGoals) {
    // The offset of 0.05 is far more than the millimetre allowed, so local goals sent as if they
    // were world positions would fail here.
    IkAnimation* driver = AddDriver("Rig", {0.0f, 0.0f, 0.05f});
    Frame();
    EXPECT_EQ(probe->leftFootWeight, 1.0f);
    EXPECT_LT(Vector3::Distance(BonePosition(B::LeftFoot), driver->ikLeftFootGoalPosition()), kMillimetre);
    EXPECT_LT(Vector3::Distance(BonePosition(B::RightFoot), driver->ikRightFootGoalPosition()), kMillimetre);
}

TEST_F(IkAnimationTest, MovingTheObjectMovesEveryGoalAndHintAndTurningItTurnsOnlyTheBody) {
    IkAnimation* driver = AddDriver("Rig");
    driver->ikBodyLocalRotation = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    // Reads the places afresh on each call, always in the same order, so the two lists can be
    // compared by index. Index 6 is the left foot's goal, used at the end.
    auto places = [driver] {
        return std::vector<Vector3>{driver->ikHeadPosition(),          driver->ikBodyPosition(),
                                    driver->ikLeftHandGoalPosition(),  driver->ikLeftHandHintPosition(),
                                    driver->ikRightHandGoalPosition(), driver->ikRightHandHintPosition(),
                                    driver->ikLeftFootGoalPosition(),  driver->ikLeftFootHintPosition(),
                                    driver->ikRightFootGoalPosition(), driver->ikRightFootHintPosition()};
    };
    const std::vector<Vector3> before = places();
    const Quaternion bodyBefore = driver->ikBodyRotation();
    const Vector3 shift{0.2f, 0.0f, 0.1f};
    driver->transform()->SetPosition(shift);
    // If goals turned with the object, the left foot's offset (-0.15, 0.2, 0.15) would become
    // (0.15, 0.2, 0.15), far outside the bound in the loop below.
    driver->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const std::vector<Vector3> after = places();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(Vector3::Distance(after[i], before[i] + shift), 1e-6f) << "place " << i;
    // The body goes from 30 to 90 + 30 = 120 degrees about y, a turn of 90; the bound of 89 leaves
    // room for rounding.
    EXPECT_GT(Quaternion::Angle(driver->ikBodyRotation(), bodyBefore), 89.0f);
    EXPECT_EQ(driver->ikBodyLocalRotation, Quaternion::Euler(0.0f, 30.0f, 0.0f)) << "stored relative";

    Frame();
    EXPECT_LT(Vector3::Distance(BonePosition(B::LeftFoot), before[6] + shift), kMillimetre);
}

TEST_F(IkAnimationTest, ARotationWrittenInTheWorldIsStoredRelative) {
    IkAnimation* driver = AddDriver("Rig", {1.0f, 0.0f, 2.0f});
    driver->transform()->SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    const Quaternion body = Quaternion::Euler(10.0f, 20.0f, 0.0f);
    // The setter takes a world rotation and the getter gives one back. With the object turned by
    // 45 degrees, storing the value unchanged would make it read back 45 degrees off.
    driver->SetIkBodyRotation(body);
    EXPECT_LT(Quaternion::Angle(driver->ikBodyRotation(), body), 0.01f);
}

TEST_F(IkAnimationTest, AHandAtWeightZeroStaysAnimatedAndItsPlacesAreNotSent) {
    IkAnimation* driver = AddDriver("Rig");
    const Vector3 animatedLeftHand = BonePosition(B::LeftHand);
    driver->ikLeftHandWeight = 0.0f;
    driver->ikLeftHandLocalPosition = {-0.3f, 1.2f, 0.3f};
    driver->ikRightHandWeight = 1.0f;
    driver->ikRightHandGoalLocalPosition = {0.4f, 1.3f, 0.3f};
    driver->ikRightHandGoalRotation = Quaternion::identity();
    Frame();
    EXPECT_EQ(probe->leftHandWeight, 0.0f);
    // The probe's field starts at zero too, so this check counts only together with the weight of
    // 0 above, which shows that the pass ran.
    EXPECT_EQ(probe->leftHand, Vector3()) << "the left hand's goal was never sent";
    EXPECT_EQ(BonePosition(B::LeftHand), animatedLeftHand);
    EXPECT_EQ(probe->rightHandWeight, 1.0f);
    EXPECT_LT(Vector3::Distance(BonePosition(B::RightHand), {0.4f, 1.3f, 0.3f}), kMillimetre);

    // A weight lowered to 0 is sent too, so the hand goes back to its animation.
    driver->ikRightHandWeight = 0.0f;
    Frame();
    EXPECT_EQ(probe->rightHandWeight, 0.0f);
}

TEST_F(IkAnimationTest, TwoDriversOnOneTargetTheOneThatSteppedLastWins) {
    IkAnimation* first = AddDriver("First");
    // 0.1 away from the first, so the two left foot goals differ and the probe tells whose was
    // sent.
    IkAnimation* second = AddDriver("Second", {0.0f, 0.0f, 0.1f});
    Frame();
    EXPECT_EQ(probe->leftFoot, second->ikLeftFootGoalPosition());
    second->SetEnabled(false);
    Frame();
    EXPECT_EQ(probe->leftFoot, first->ikLeftFootGoalPosition()) << "the remaining driver takes over";
}

TEST_F(IkAnimationTest, BodyPlacementTurnsTheHipsWithTheObject) {
    IkAnimation* driver = AddDriver("Rig");
    driver->bodyIkEnabled = true;
    // The driver's local body rotation stays at its default, so the hips are expected at the
    // object's own 40 degrees.
    driver->transform()->SetRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
    Frame();
    EXPECT_LT(Quaternion::Angle(humanoid.Bone(B::Hips)->rotation(), Quaternion::Euler(0.0f, 40.0f, 0.0f)),
              0.1f);
}

TEST_F(IkAnimationTest, EnablingTakesTheBonesOfTheTargetsSkeleton) {
    IkAnimation* driver = AddDriver("Rig");
    // There is a slot for each human bone, also for one the skeleton lacks; that slot holds null,
    // so a reader of bones has to allow for it.
    EXPECT_EQ(driver->bones.size(), static_cast<size_t>(engine::kHumanBoneCount));
    EXPECT_EQ(driver->bones[B::LeftHand].get(), humanoid.Bone(B::LeftHand));
    EXPECT_EQ(driver->bones[B::UpperChest].get(), nullptr) << "the skeleton has no upper chest";
}

TEST(IkAnimationSelection, EachPageMarksItsOwnPlaces) {
    engine::Scene scene{"selection"};
    GameObject* object = GameObject::Create("Rig", &scene);
    auto* driver = object->AddComponent<IkAnimation>();
    // Markers are compared as whole vectors, so their order counts: a hand gives its goal first
    // and then its hint. Pages 4 to 6 mark nothing.
    const std::pair<int, std::vector<Vector3>> pages[] = {
        {0, {driver->ikHeadPosition()}},
        {1, {driver->ikBodyPosition()}},
        {2, {driver->ikLeftHandGoalPosition(), driver->ikLeftHandHintPosition()}},
        {3, {driver->ikRightHandGoalPosition(), driver->ikRightHandHintPosition()}},
        {4, {}},
        {5, {}},
        {6, {}},
    };
    for (const auto& [index, markers] : pages) {
        driver->ikIndex = index;
        EXPECT_EQ(driver->SelectionMarkers(), markers) << "page " << index;
    }
}

}  // namespace
