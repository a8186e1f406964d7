// Pressing, dragging and releasing the fighter's handles on the real template: weights and
// bone-following switch, the dragged foot follows through the solver, handles are drawn on their
// bones or targets.
#include <cmath>
#include <set>

#include "FighterFixture.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/platform/Input.h"
#include "input/RaycastUtil.h"

using engine::BipedEffector;
using engine::HumanBodyBones;

namespace {

class PlayerHandlesTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        // Input is static and outlives a test, so it is reset before the level starts and again in
        // TearDown; otherwise a pointer left by one test would reach the next.
        engine::Input::Reset();
        player->StartLevel(*data);
        Frames(2);
        OpenPosing();
    }
    void TearDown() override {
        engine::Input::Reset();
        FighterTest::TearDown();
    }
    static void MovePointer(Vector2 at) { engine::Input::PointerMove(-1, at); }
    bool Shown(PlayerIkType type) const { return Handle(type)->gameObject()->activeSelf(); }
};

// Head and Body are left out because opening posing does not show their handles.
constexpr PlayerIkType kLimbs[] = {PlayerIkType::LeftHand, PlayerIkType::RightHand, PlayerIkType::LeftLeg,
                                   PlayerIkType::RightLeg};

TEST_F(PlayerHandlesTest, PosingShowsLimbHandlesOnlyAndTheHeadOnRequest) {
    for (PlayerIkType limb : kLimbs)
        EXPECT_TRUE(Shown(limb));
    EXPECT_FALSE(Shown(PlayerIkType::Head));
    EXPECT_FALSE(Shown(PlayerIkType::Body));
    player->SetIkUi(PlayerIkType::Head, true);
    EXPECT_TRUE(Shown(PlayerIkType::Head));
    EXPECT_FALSE(Shown(PlayerIkType::Body));
    // Without a type the call covers all the handles, also the head's, which was shown by a call
    // of its own.
    player->SetIkUi(false);
    for (const auto& ui : player->iKUis())
        EXPECT_FALSE(ui->gameObject()->activeSelf());
}

TEST_F(PlayerHandlesTest, PressGivesFullWeightHidesTheOthersAndStopsBoneFollowing) {
    // The head is hidden by default, so it is shown first; only then does finding it hidden below
    // say something about the press.
    player->SetIkUi(PlayerIkType::Head, true);
    // Placed before the press, because a drag is measured from where the press began: from (300,
    // 200) to (340, 260) gives the (40, 60) checked at the end.
    MovePointer({300, 200});
    Press(PlayerIkType::LeftLeg);

    EXPECT_TRUE(Shown(PlayerIkType::LeftLeg));
    for (PlayerIkType other : {PlayerIkType::Head, PlayerIkType::Body, PlayerIkType::LeftHand,
                               PlayerIkType::RightHand, PlayerIkType::RightLeg})
        EXPECT_FALSE(Shown(other)) << static_cast<int>(other);
    auto& ik = *player->ik();
    // All four limbs get the position weight, not just the pressed one, since the others have to
    // be held at their resting targets. Rotation weight stays 0, so the targets do not turn hands
    // or feet.
    for (BipedEffector limb : {BipedEffector::LeftHand, BipedEffector::RightHand, BipedEffector::LeftFoot,
                               BipedEffector::RightFoot}) {
        EXPECT_EQ(ik.solver.effector(limb).positionWeight, 1.0f) << engine::BipedEffectorName(limb);
        EXPECT_EQ(ik.solver.effector(limb).rotationWeight, 0.0f) << engine::BipedEffectorName(limb);
    }
    EXPECT_EQ(ik.leftHandEffector().maintainRelativePositionWeight, 1.0f);
    EXPECT_EQ(ik.rightHandEffector().maintainRelativePositionWeight, 1.0f);
    // A held arm's target is kept within what the arm reaches, the trunk leaning after it: the arm
    // pulls the trunk all the way, so the hand gets to its target.
    EXPECT_EQ(ik.leftArmChain().pull, 1.0f);
    EXPECT_EQ(ik.rightArmChain().pull, 1.0f);
    EXPECT_EQ(ik.bodyEffector().positionWeight, 0.0f) << "the body handle moves no effector";
    EXPECT_EQ(ik.leftThighEffector().positionWeight, 0.0f);

    // Targets not dragged stay put while the idle moves the bones under them, so the solver holds
    // those limbs where they were at the press.
    Vector3 hand = Target(PlayerIkType::RightHand)->transform()->position();
    Vector3 boneBefore = Bone(HumanBodyBones::RightHand)->position();
    for (const auto& target : player->ikTransforms())
        EXPECT_FALSE(target->followBone());
    ik.SetEnabled(false);  // so the bone moves with the idle alone
    Frames(40);
    // Shows first that the idle did move the bone; without that, the next check would also pass
    // for a target that still follows it.
    EXPECT_GT(Vector3::Distance(Bone(HumanBodyBones::RightHand)->position(), boneBefore), 0.002f);
    EXPECT_EQ(Target(PlayerIkType::RightHand)->transform()->position(), hand);

    // A second press on the same handle starts its drag again.
    MovePointer({340, 260});
    // OnDrag takes the pointer's present place, so the pointer has to be moved before the call.
    Handle(PlayerIkType::LeftLeg)->OnDrag();
    EXPECT_EQ(Handle(PlayerIkType::LeftLeg)->drag(), Vector2(40, 60));
    Press(PlayerIkType::LeftLeg);
    EXPECT_EQ(Handle(PlayerIkType::LeftLeg)->drag(), Vector2(0, 0));
}

TEST_F(PlayerHandlesTest, DraggedFootFollowsThePointerThroughTheSolver) {
    PlayerIkUi* ui = Handle(PlayerIkType::LeftLeg);
    PlayerIkTransform* target = Target(PlayerIkType::LeftLeg);
    Transform* foot = Bone(HumanBodyBones::LeftFoot);
    Transform* thigh = Bone(HumanBodyBones::LeftUpperLeg);
    // Thigh to shin plus shin to foot is the farthest the foot can get from the hip joint; it
    // decides below which outcome to expect.
    float legLength = Vector3::Distance(thigh->position(), Bone(HumanBodyBones::LeftLowerLeg)->position()) +
                      Vector3::Distance(Bone(HumanBodyBones::LeftLowerLeg)->position(), foot->position());
    Frames(1);
    Vector3 start = camera->WorldToScreenPoint(foot->position());
    // The press starts on the foot itself, so the drag equals the way from the foot to the end
    // point on the screen.
    MovePointer({start.x, start.y});
    Press(PlayerIkType::LeftLeg);

    // A kick: the finger sweeps up and across the screen toward a point in front of the hips; the
    // foot's target moves in the vertical plane through the fighter, as the level's input puts it.
    Vector3 end = camera->WorldToScreenPoint({0, 0.9f, 0.7f});
    // A thirtieth of the way for each step, so the solver follows a moving target frame by frame
    // instead of meeting one jump.
    Vector2 sweep = Vector2{end.x - start.x, end.y - start.y} / 30.0f;
    Vector2 pointer{start.x, start.y};
    for (int step = 1; step <= 30; ++step) {
        pointer = pointer + sweep;
        MovePointer(pointer);
        ui->OnDrag();
        Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
        // The plane passes through the origin with normal (1, 0, 0), so the target keeps x = 0 and
        // the pointer settles only its height and its distance forward.
        target->SetPosition(RaycastUtil::Plane(ray.origin, ray.direction, {0, 0, 0}, {1, 0, 0}));
        Frames(1);
    }
    // The thirty small drags must add up to the whole sweep; the tolerance is for the rounding of
    // the sums.
    EXPECT_LT(Vector2::Distance(ui->drag(), sweep * 30.0f), 0.01f);
    EXPECT_GT(ui->drag().magnitude(), 100.0f) << "a drag across the screen";

    Vector3 goal = target->transform()->position();
    Vector3 reached = foot->position();
    EXPECT_GT(reached.y, 0.5f) << "the foot left the floor";
    EXPECT_GT(reached.z, 0.3f) << "the foot went forward";
    // Measured after the last frame, because the hip joint may itself have moved while the foot
    // was dragged.
    float fromHip = Vector3::Distance(thigh->position(), goal);
    // Either outcome is right: within the leg's length the foot has to meet its target, beyond it
    // the leg has to be stretched to its full length.
    if (fromHip <= legLength)
        EXPECT_LT(Vector3::Distance(reached, goal), 0.05f) << "a reachable target is reached";
    else
        EXPECT_NEAR(Vector3::Distance(thigh->position(), reached), legLength, 0.05f) << "full reach";

    // The held handle sits on the target, with the lit picture, tint and size.
    Vector3 onScreen = camera->WorldToScreenPoint(goal);
    Vector3 handleAt = engine::RectTransform::Of(ui->gameObject())->position();
    EXPECT_NEAR(handleAt.x, onScreen.x, 0.5f);
    EXPECT_NEAR(handleAt.y, onScreen.y, 0.5f);
    auto* image = ui->image();
    EXPECT_EQ(image->sprite, Resources::Load<engine::Texture2D>("Sprites/player_ik_ui_active"));
    EXPECT_EQ(engine::Color32(image->color).g, 255);
    // A held handle is drawn with alpha 200, where an idle one has 255.
    EXPECT_EQ(engine::Color32(image->color).a, 200);
    EXPECT_EQ(image->transform()->localScale(), Vector3(0.75f, 0.75f, 0.75f));
    EXPECT_EQ(engine::RectTransform::Of(image->gameObject())->sizeDelta, Vector2(64, 64));
}

TEST_F(PlayerHandlesTest, IdleHandlesSitOnTheirBonesAtTheSameShareOfTheScreenOnAnyPhone) {
    for (int width : {540, 1080}) {
        SCOPED_TRACE(width);
        // Both sizes keep the shape 16:9, 540 by 960 and 1080 by 1920, so only the scale differs
        // between the two rounds.
        engine::Screen::SetPhysicalSize(width, width * 16 / 9);
        // The handles are placed during a frame, so one has to pass before their new places can be
        // read.
        Frames(1);
        // 1 at a width of 540 and 2 at 1080: the handle grows from 64 * 0.75 = 48 pixels to 96,
        // the same share of either width.
        float scale = width / 540.0f;
        for (PlayerIkType limb : kLimbs) {
            PlayerIkUi* ui = Handle(limb);
            Vector3 bone = camera->WorldToScreenPoint(ui->ikTransform()->boneTransform()->position());
            auto* rect = engine::RectTransform::Of(ui->gameObject());
            Vector3 at = rect->position();
            EXPECT_NEAR(at.x, bone.x, 0.5f) << ui->gameObject()->GetName();
            EXPECT_NEAR(at.y, bone.y, 0.5f) << ui->gameObject()->GetName();
            EXPECT_NEAR(rect->screenRect().width, 64 * 0.75f * scale, 0.01f);
            EXPECT_EQ(ui->image()->sprite, Resources::Load<engine::Texture2D>("Sprites/player_ik_ui_normal"));
            EXPECT_EQ(engine::Color32(ui->image()->color).a, 255);
        }
    }
}

TEST_F(PlayerHandlesTest, ReleaseShowsTheLimbHandlesUnlessDamageRuns) {
    Press(PlayerIkType::RightHand);
    Handle(PlayerIkType::RightHand)->OnPointerUp();
    EXPECT_TRUE(Handle(PlayerIkType::RightHand)->justPointerUp());
    EXPECT_FALSE(Handle(PlayerIkType::RightHand)->pointerDown());
    // Which handles to show is settled in this call and not in OnPointerUp. It depends on
    // process.damage, so the second round sets that flag before it gets here.
    player->JustPointerUp(*data);
    for (PlayerIkType limb : kLimbs)
        EXPECT_TRUE(Shown(limb));
    EXPECT_FALSE(Shown(PlayerIkType::Head));
    // The flag is gone after one frame, so code that reacts to a release has to look within that
    // frame.
    Frames(1);
    EXPECT_FALSE(Handle(PlayerIkType::RightHand)->justPointerUp()) << "a one-frame flag";

    Press(PlayerIkType::LeftHand);
    // Set between press and release: the press has already hidden the right hand's handle, and the
    // release must not bring it back.
    data->level->process.damage = true;
    Handle(PlayerIkType::LeftHand)->OnPointerUp();
    player->JustPointerUp(*data);
    EXPECT_TRUE(Shown(PlayerIkType::LeftHand));
    EXPECT_FALSE(Shown(PlayerIkType::RightHand)) << "handles stay as they were while damage runs";
}

TEST_F(PlayerHandlesTest, HandleWithoutATargetIsNotDrawnButEndsItsFlags) {
    PlayerIkUi* ui = Handle(PlayerIkType::Head);
    GameObject* headTarget = Target(PlayerIkType::Head)->gameObject();
    Object::DestroyImmediate(headTarget);
    player->SetIkUi(PlayerIkType::Head, true);
    // The handle looks up its target again in the list; the head's has been destroyed, so the
    // handle is left without one.
    ui->StartLevel(player->ikTransforms());
    ASSERT_FALSE(ui->ikTransform());
    ui->gameObject()->SetActive(true);
    Vector3 before = engine::RectTransform::Of(ui->gameObject())->position();
    ui->JustPointerDown();
    // The flags have to end even when there is nothing to draw, or the handle would report the
    // same press again in later frames.
    ui->ManualLateUpdate();
    EXPECT_FALSE(ui->justPointerDown());
    EXPECT_EQ(engine::RectTransform::Of(ui->gameObject())->position(), before);
    EXPECT_FALSE(ui->image()->sprite);
}

TEST_F(PlayerHandlesTest, HiddenHandleForgetsItsPressAndPicture) {
    Press(PlayerIkType::LeftHand);
    // One frame draws the handle, so that it has a picture to lose.
    Frames(1);
    PlayerIkUi* ui = Handle(PlayerIkType::LeftHand);
    ASSERT_TRUE(ui->image()->sprite);
    // Hiding must clear the press as well, or a handle shown again later would still count as
    // held.
    player->SetIkUi(false);
    EXPECT_FALSE(ui->pointerDown());
    EXPECT_FALSE(ui->image()->sprite);
}

TEST(PlayerIkUiArrowSegments, EachOfTheThreeSegmentsInTurnOverTheCycle) {
    // A cycle lasts 1.8 s, 0.6 s for each segment, and a border belongs to the next one: 0.59
    // gives 0 and 0.6 gives 1. The last entry is the largest float below 1.8, where a division
    // rounded up would give 3, a segment that does not exist.
    const std::pair<float, int> clock[] = {{0.0f, 0},
                                           {0.59f, 0},
                                           {0.6f, 1},
                                           {1.19f, 1},
                                           {1.2f, 2},
                                           {1.7999f, 2},
                                           {std::nextafter(1.8f, 0.0f), 2}};
    for (auto [time, segment] : clock)
        EXPECT_EQ(PlayerIkUiArrow::SegmentAt(time), segment) << time;
}

TEST_F(PlayerHandlesTest, HintArrowPointsFromTheHandleToTheFirstLivingEnemyAndBlinksOnRealTime) {
    // One enemy to the left and one to the right, so an arrow aimed at the wrong one would be far
    // off.
    for (Vector3 at : {Vector3{-0.6f, 0, 1.8f}, Vector3{0.7f, 0, 2.2f}}) {
        GameObject* grunt = ResourcesUtil::Instantiate("Enemies/Grunt", level->transform());
        grunt->transform()->SetPosition(at);
        data->level->enemies.push_back(grunt->GetComponent<Enemy>());
    }
    // The first in the list is killed, so the arrow has to pass over it and take the second.
    data->level->enemies[0]->SetKilled(true);
    Enemy* living = data->level->enemies[1].get();
    player->SetIkUiArrow(*data, PlayerIkType::LeftHand, true);
    PlayerIkUiArrow* arrow = player->ikUiArrow();
    ASSERT_TRUE(arrow->gameObject()->activeSelf());
    ASSERT_EQ(arrow->transform()->childCount(), 3);

    // Posing is slow motion; the blink keeps real time, a segment every 0.6 s.
    Time::timeScale = data->level->constants.defaultSlowTimeScale;
    // Collects the segments seen. On slowed time 120 frames would cover less of the cycle, and the
    // set might lack a segment at the end.
    std::set<int> lit;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        float time = arrow->time();
        // The clock wraps at the end of the cycle, so it stays in the range for which SegmentAt
        // gives 0, 1 or 2.
        ASSERT_GE(time, 0.0f);
        ASSERT_LT(time, 1.8f);
        int segment = PlayerIkUiArrow::SegmentAt(time);
        lit.insert(segment);
        // Exactly one child is active in each frame, the one whose index is the segment's.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(arrow->transform()->GetChild(i)->gameObject()->activeSelf(), i == segment) << frame;
    }
    EXPECT_EQ(lit, (std::set<int>{0, 1, 2}));

    Vector3 from = engine::RectTransform::Of(Handle(PlayerIkType::LeftHand)->gameObject())->position();
    Vector3 at = engine::RectTransform::Of(arrow->gameObject())->position();
    EXPECT_NEAR(at.x, from.x, 0.5f);
    EXPECT_NEAR(at.y, from.y, 0.5f);
    Vector3 hips =
        camera->WorldToScreenPoint(living->animator()->GetBoneTransform(HumanBodyBones::Hips)->position());
    // The unturned arrow points along +x, so its rotation applied to right is the direction it
    // shows.
    Vector3 pointing = arrow->transform()->localRotation() * Vector3::right();
    // The z of a screen point is depth and not a place on the screen, so it is set to 0 before the
    // direction is made.
    Vector3 wanted = Vector3{hips.x - from.x, hips.y - from.y, 0}.normalized();
    // A dot product of 0.999 between unit vectors allows an error of about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(pointing, wanted), 0.999f) << "the arrow points at the living enemy's hips";

    // Hiding needs no handle, so None is passed with false.
    player->SetIkUiArrow(*data, PlayerIkType::None, false);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

}  // namespace
