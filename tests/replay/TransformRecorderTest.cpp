/*
 * Records an object's world pose frame by frame and checks that playing the samples back puts it
 * there again. Tests call Record and step the recorder while posing the object, then call Play and
 * step again; the same late update records or replays, depending on which call came last. The
 * first group covers one object and the edge cases of its sample list. The second replays a whole
 * animated hierarchy, where parents must be handled before their children.
 */
#include <cmath>
#include <vector>

#include "RecorderFixture.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "replay/TransformRecorder.h"

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

class TransformRecorderTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        object = GameObject::Create("Object")->transform();
        recorder = object->gameObject()->AddComponent<TransformRecorder>();
    }
    // While recording, the object must be posed before this call; while playing, its pose is read
    // after it.
    void Step(TransformRecorder* r, float deltaTime) {
        Time::deltaTime = deltaTime;
        r->ManualLateUpdate();
    }
    // Where the test object stands at frame k of a recording.
    static Pose PoseAt(int k) {
        // Height grows with k squared, so the motion is uneven and a sample replayed one frame off
        // shows in y. Pose 2, for example, is (0.2, 0.2, -0.4) with angles 6, 14 and -4.
        return {{0.1f * k, 0.05f * k * k, -0.2f * k}, Quaternion::Euler(3.0f * k, 7.0f * k, -2.0f * k)};
    }

    Transform* object = nullptr;
    TransformRecorder* recorder = nullptr;
};

TEST_F(TransformRecorderTest, RecordsTheWorldPoseUnderAMovingParent) {
    Transform* parent = GameObject::Create("Parent")->transform();
    object->SetParent(parent, false);
    object->SetLocalPosition({0, 1, 0});
    recorder->Record();
    // Only the parent moves, so the object's local position stays (0, 1, 0); a recorder that
    // stored local poses would fail the check below.
    parent->SetPosition({2, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    Step(recorder, 0.02f);

    ASSERT_EQ(recorder->positions().size(), 1u);
    ExpectNear(recorder->positions()[0], {1, 0, 0}, 1e-5f);  // (0, 1, 0) turned onto -x, then moved
    ExpectNear(recorder->rotations()[0], Quaternion::Euler(0, 0, 90), 1e-5f);
    EXPECT_EQ(recorder->times(), std::vector<float>{0.02f});
    EXPECT_GE(recorder->times().capacity(), static_cast<size_t>(TransformRecorder::_capacity));
}

TEST_F(TransformRecorderTest, ReplayAtTheRecordedFrameTimeShowsEveryRecordedPose) {
    constexpr int kFrames = 90;
    constexpr float kFrameTime = 1.0f / 60.0f;
    recorder->Record();
    for (int k = 0; k < kFrames; ++k) {
        object->SetPositionAndRotation(PoseAt(k).position, PoseAt(k).rotation);
        Step(recorder, kFrameTime);
    }
    // Sends the object far away, so a matching pose can only come from the replay.
    object->SetPositionAndRotation({50, 50, 50}, Quaternion::identity());

    recorder->Play();
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        // Adds the same float steps as the recording did, so the clock meets sample k exactly and
        // no neighbouring pose is mixed in.
        Step(recorder, kFrameTime);
        ExpectNear(object->position(), PoseAt(k).position, 1e-5f);
        ExpectNear(object->rotation(), PoseAt(k).rotation, 1e-5f);
    }
    // Past the end the last pose stays.
    Step(recorder, kFrameTime);
    ExpectNear(object->position(), PoseAt(kFrames - 1).position, 1e-5f);
}

TEST_F(TransformRecorderTest, ReplayInterpolatesBetweenSamplesAndClampsPastTheEnd) {
    recorder->Record();
    object->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    Step(recorder, 0.1f);
    object->SetPositionAndRotation({2, 0, -4}, Quaternion::Euler(0, 90, 0));
    Step(recorder, 0.1f);

    recorder->Play();
    // The samples lie at 0.1 and 0.2 s, so 0.15 is halfway between the poses. The step of 0.5 then
    // puts the clock at 0.65, where the factor must be held at 1 or the object would overshoot the
    // second pose.
    Step(recorder, 0.15f);
    ExpectNear(object->position(), {1, 0, -2}, 1e-5f);
    ExpectNear(object->rotation(), Quaternion::Euler(0, 45, 0), 1e-5f);
    Step(recorder, 0.5f);
    ExpectNear(object->position(), {2, 0, -4}, 1e-5f);
    ExpectNear(object->rotation(), Quaternion::Euler(0, 90, 0), 1e-5f);
}

TEST_F(TransformRecorderTest, SamplesWithoutElapsedTimeGiveTheLaterPose) {
    recorder->Record();
    object->SetPosition({1, 0, 0});
    Step(recorder, 0.1f);
    object->SetPosition({3, 0, 0});
    Step(recorder, 0.0f);  // a frame whose delta time is 0

    recorder->Play();
    // Both samples carry the time 0.1, so the interval has no length, and dividing by it would
    // give a position that is not finite.
    Step(recorder, 0.1f);
    const Vector3 position = object->position();
    ASSERT_TRUE(std::isfinite(position.x));
    ExpectNear(position, {3, 0, 0}, 1e-6f);
}

TEST_F(TransformRecorderTest, ReplayOfFewerThanTwoSamplesLeavesTheObjectWhereItIs) {
    for (int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        recorder->Record();
        for (int i = 0; i < frames; ++i) {
            object->SetPosition({1, 2, 3});
            Step(recorder, 0.1f);
        }
        // Moved off the recorded (1, 2, 3), so a single sample that was applied after all would be
        // noticed.
        object->SetPositionAndRotation({7, 8, 9}, Quaternion::Euler(0, 30, 0));
        recorder->Play();
        Step(recorder, 0.1f);
        ExpectNear(object->position(), {7, 8, 9}, 1e-6f);
        ExpectNear(object->rotation(), Quaternion::Euler(0, 30, 0), 1e-6f);
    }
}

// A held posing phase: the object stands still for ten thousand frames between two moves. The
// recording keeps the stretch's first and last sample only, and the replay shows every frame's
// recorded pose as a recording of every frame would.
TEST_F(TransformRecorderTest, AStillStretchKeepsTwoSamplesAndReplaysAsEveryFrameWould) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    constexpr int kStill = 10000;
    std::vector<Pose> poses;
    for (int k = 0; k < 10; ++k)
        poses.push_back(PoseAt(k));
    poses.insert(poses.end(), kStill, PoseAt(10));
    for (int k = 11; k < 21; ++k)
        poses.push_back(PoseAt(k));
    recorder->Record();
    for (const Pose& pose : poses) {
        object->SetPositionAndRotation(pose.position, pose.rotation);
        Step(recorder, kFrameTime);
    }
    // Of 10,020 frames 22 samples remain. The stretch's last sample cannot go too: without it the
    // replay would drift from pose 10 to pose 11 over the whole ten thousand frames.
    EXPECT_EQ(recorder->times().size(), 10u + 2u + 10u);
    EXPECT_EQ(recorder->positions().size(), recorder->times().size());
    EXPECT_EQ(recorder->rotations().size(), recorder->times().size());

    object->SetPositionAndRotation({50, 50, 50}, Quaternion::identity());
    recorder->Play();
    for (size_t k = 0; k < poses.size(); ++k) {
        SCOPED_TRACE(k);
        Step(recorder, kFrameTime);
        // The clock sums ten thousand frames in a float, as the recording did: the same sums.
        ExpectNear(object->position(), poses[k].position, 1e-4f);
        ExpectNear(object->rotation(), poses[k].rotation, 1e-4f);
    }
}

TEST_F(TransformRecorderTest, PlayAgainReplaysFromTheFirstSample) {
    recorder->Record();
    for (int k = 0; k < 5; ++k) {
        object->SetPosition(PoseAt(k).position);
        Step(recorder, 0.1f);
    }
    recorder->Play();
    for (int k = 0; k < 8; ++k)
        Step(recorder, 0.1f);
    // The eight steps ran three past the five samples. Play alone, without a new Record, must set
    // clock and index back to 0 and keep the samples.
    recorder->Play();
    EXPECT_EQ(recorder->timeIndex(), 0);
    EXPECT_EQ(recorder->time(), 0.0f);
    Step(recorder, 0.1f);
    ExpectNear(object->position(), PoseAt(0).position, 1e-5f);
    EXPECT_EQ(recorder->times().size(), 5u);
}

// The real fighter, animated by its idle clip while its root walks and turns: one recorder per
// object of its hierarchy, parents before children, as the player's set-up attaches them.
class CharacterReplayTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        engine::RegisterAnimation(loop);
        auto prefab = Resources::Load<Prefab>("Players/Fighter");
        // A fatal failure ends the set-up here, before a null prefab is dereferenced, and
        // GoogleTest then skips the test body.
        ASSERT_TRUE(prefab);
        character = engine::Instantiate(prefab->root());
        AddRecorders(character->transform());
    }
    // Visits an object before its children, and `recorders` keeps that order. Replay depends on
    // it: poses are set in world space, so a parent set after its child would carry the child off
    // its recorded pose.
    void AddRecorders(Transform* t) {
        auto* r = t->gameObject()->AddComponent<TransformRecorder>();
        r->Record();
        recorders.push_back(r);
        for (int i = 0; i < t->childCount(); ++i)
            AddRecorders(t->GetChild(i));
    }
    void LateUpdate() {
        for (TransformRecorder* r : recorders)
            r->ManualLateUpdate();
    }
    std::vector<Pose> WorldPoses() const {
        std::vector<Pose> poses;
        for (TransformRecorder* r : recorders)
            poses.push_back({r->transform()->position(), r->transform()->rotation()});
        return poses;
    }

    GameObject* character = nullptr;
    std::vector<TransformRecorder*> recorders;
};

TEST_F(CharacterReplayTest, ReplayedFrameByFrameItTakesItsRecordedWorldPoses) {
    constexpr int kFrames = 90;
    constexpr float kFrameTime = 1.0f / 60.0f;
    Transform* root = character->transform();
    std::vector<std::vector<Pose>> recorded;
    for (int k = 0; k < kFrames; ++k) {
        root->SetPositionAndRotation({0.03f * k, 0, 0.01f * k}, Quaternion::Euler(0, 2.0f * k, 0));
        loop.RunFrame(kFrameTime);
        // The frame runs first, so the poses kept here and the samples taken next both include the
        // animation.
        recorded.push_back(WorldPoses());
        LateUpdate();
    }
    ASSERT_GT(recorders.size(), 20u);

    // With the animator off and the root elsewhere, the recorders alone must bring the hierarchy
    // back.
    character->GetComponentInChildren<engine::Animator>()->SetEnabled(false);
    root->SetPositionAndRotation({-5, 0, 3}, Quaternion::Euler(0, 120, 0));
    for (TransformRecorder* r : recorders)
        r->Play();
    for (int k = 0; k < kFrames; ++k) {
        loop.RunFrame(kFrameTime);
        LateUpdate();
        const std::vector<Pose> replayed = WorldPoses();
        for (size_t i = 0; i < recorders.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << k << ", " << recorders[i]->GetName());
            ExpectNear(replayed[i].position, recorded[k][i].position, 1e-4f);
            ExpectNear(replayed[i].rotation, recorded[k][i].rotation, 1e-4f);
        }
        // Stops at the first frame that fails, so that one wrong pose does not flood the output
        // with reports from later frames.
        if (testing::Test::HasFailure())
            return;
    }
}

}  // namespace
