/*
 * Checks that the stage a timeline director poses depends on the time alone, whether that time is
 * reached frame by frame, after a hold on a mark, after a rewind or by a jump. For the
 * frame-by-frame runs a behaviour steps the director and stops on marks read from the timeline's
 * signals, while the fixture records the time and stage state after each frame. The other tests
 * mostly set a time and then evaluate, in that order, and look at objects, poses and the animator.
 * The last group lets the director play by itself and compares its update and wrap modes.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "CaseName.h"
#include "StageFixture.h"

using namespace engine;
using B = HumanBodyBones;

namespace {

// Steps the director by hand once per frame and stops on set-IK marks the way the level does:
// the time is clamped onto the next mark and holds there until released.
class MarkStepper : public Behaviour {
public:
    Ref<PlayableDirector> director;
    // Must be in ascending order, because only the mark at `next` is looked at.
    std::vector<float> marks;
    size_t next = 0;
    int holdFrames = 0;  // frames to stay on a mark before going on
    // Frames already spent on the current mark; back to 0 once it is released.
    int held = 0;

    void Update() override {
        float t0 = static_cast<float>(director->time());
        float t1 = t0 + Time::deltaTime;
        // After the last mark the largest float stands in, so the clamp below no longer applies.
        float mark = next < marks.size() ? marks[next] : std::numeric_limits<float>::max();
        float time = t1;
        // The start is included because a held frame begins exactly on the mark and must be
        // clamped again. A mark equal to t1 is left to the next frame, which starts on it.
        if (t0 <= mark && mark < t1) {
            time = mark;
            // The count is compared before it grows, so a mark shows for holdFrames + 1 frames:
            // with 0 it is released in the frame that lands on it, with 40 in the 41st. The
            // release still shows the mark, and the time moves on in the next frame.
            if (held++ >= holdFrames) {
                ++next;
                held = 0;
            }
        }
        director->SetTime(time);
        director->Evaluate();
    }
};

// Set-IK times as the level reads them: every marker of every output track by signal name.
std::vector<float> SetIkTimes(const TimelineAsset& timeline, float& clearTime) {
    const std::vector<std::string> setIk = {"Signal_Body", "Signal_LeftHand", "Signal_LeftLeg",
                                            "Signal_RightHand", "Signal_RightLeg"};
    std::vector<float> times;
    for (const TrackAsset* track : timeline.GetOutputTracks())
        for (const Marker& marker : track->GetMarkers()) {
            if (std::find(setIk.begin(), setIk.end(), marker.signal) != setIk.end())
                times.push_back(static_cast<float>(marker.time));
            // Written only when such a marker exists, so the caller must give clearTime a starting
            // value.
            if (marker.signal == "Signal_ClearLevel")
                clearTime = static_cast<float>(marker.time);
        }
    // Times are gathered track by track, so markers on several tracks can come out of order, and
    // the stepper needs them ascending.
    std::sort(times.begin(), times.end());
    return times;
}

class Director : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The level stays inactive until the stepper has its director and marks.
        level->SetActive(false);
        stepper = level->AddComponent<MarkStepper>();
        stepper->director = director;
        float clear = 0.0f;
        stepper->marks = SetIkTimes(*director->playableAsset(), clear);
        level->SetActive(true);
    }

    // Frames until the time passes `until`; each entry is the time and the state after IK.
    std::vector<std::pair<double, StageState>> Run(double until) {
        std::vector<std::pair<double, StageState>> frames;
        // The time is checked before each frame, so the last entry is the first one at or beyond
        // `until`. Frames held on a mark are recorded too.
        while (director->time() < until) {
            Frame(1.0f / 60.0f);
            frames.emplace_back(director->time(), State());
        }
        return frames;
    }
    // The stepper must go back along with the time: with `next` left past the last mark, a second
    // run would stop on none. holdFrames is kept.
    void Rewind() {
        director->SetTime(0.0);
        director->Evaluate();
        stepper->next = 0;
        stepper->held = 0;
    }

    MarkStepper* stepper = nullptr;
};

TEST_F(Director, MarkersAreEnumerablePerOutputTrackWithSignalNamesAndTimes) {
    float clear = 0.0f;
    // Of the three markers two are set-IK marks; the third clears the level and is returned apart
    // from them.
    EXPECT_EQ(SetIkTimes(*director->playableAsset(), clear), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(clear, 3.5f);
    const TrackAsset* signals = director->playableAsset()->FindTrack("Signals");
    ASSERT_NE(signals, nullptr);
    ASSERT_EQ(signals->GetMarkers().size(), 3u);
    EXPECT_EQ(signals->GetMarkers().front().signal, "Signal_Body") << "markers come in time order";
    EXPECT_EQ(director->playableAsset()->GetOutputTracks().size(), 5u);
}

TEST_F(Director, HeldAtAMarkerThenSteppedOnReproducesTheUnbrokenRun) {
    auto unbroken = Run(3.0);
    Rewind();
    // Set after the rewind, so both runs start from time 0 and differ only in this.
    stepper->holdFrames = 40;
    auto held = Run(3.0);

    // The held run has extra frames sitting on each mark, all showing the mark's state.
    ASSERT_EQ(held.size(), unbroken.size() + 2 * 40);
    auto atMark = [&](double mark) {
        auto it = std::find_if(unbroken.begin(), unbroken.end(), [&](auto& f) { return f.first == mark; });
        return it;
    };
    for (double mark : {1.0, 2.0}) {
        // The stepper works in float and the director's time is a double, so the mark is looked up
        // as the value the stepper would have set.
        auto reference = atMark(static_cast<float>(mark));
        ASSERT_NE(reference, unbroken.end()) << "the time lands exactly on " << mark;
        int frames = 0;
        for (auto& [time, state] : held)
            if (time == reference->first) {
                EXPECT_TRUE(state == reference->second) << "held frame " << frames << " at " << mark;
                ++frames;
            }
        // The 40 held frames and the one the unbroken run has as well. Over two marks that makes
        // the 80 extra frames expected above.
        EXPECT_EQ(frames, 41);
    }
    // Dropping the held frames leaves the unbroken run, frame for frame and bit for bit.
    std::vector<std::pair<double, StageState>> compacted;
    // A frame is kept when its time differs from the one before it. Both runs go on from exactly
    // the mark's time, so their later float sums agree and can be compared without a tolerance.
    for (size_t i = 0; i < held.size(); ++i)
        if (i == 0 || held[i].first != held[i - 1].first)
            compacted.push_back(held[i]);
    ASSERT_EQ(compacted.size(), unbroken.size());
    for (size_t i = 0; i < unbroken.size(); ++i) {
        EXPECT_EQ(compacted[i].first, unbroken[i].first);
        EXPECT_TRUE(compacted[i].second == unbroken[i].second)
            << "frame " << i << " at " << unbroken[i].first;
    }
}

TEST_F(Director, SteppingBackToZeroAndPlayingAgainReproducesTheFirstRun) {
    StageState start = State();
    // 4.2 lies past the timeline's end at 4 s, so the held end is compared too.
    auto first = Run(4.2);
    Rewind();
    EXPECT_TRUE(State() == start) << "time 0 looks as it did before the first run";
    auto second = Run(4.2);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].first, second[i].first);
        EXPECT_TRUE(first[i].second == second[i].second) << "frame " << i;
    }
}

TEST_F(Director, EvaluatingOutOfOrderGivesTheStateOfTheTimeAlone) {
    director->SetTime(2.25);
    director->Evaluate();
    StageState direct = State();
    // The jumps go to both sides of 2.25, to times with other shots and activations and to one
    // just before it, so state left over from an earlier evaluation would show.
    for (double t : {3.9, 0.1, 1.7, 0.0, 2.24}) {
        director->SetTime(t);
        director->Evaluate();
    }
    director->SetTime(2.25);
    director->Evaluate();
    EXPECT_TRUE(State() == direct);
}

struct StateCase {
    double time;
    bool sword, camA, camB;
    Vector3 enemyPosition;
};

class StageStates : public StageTest, public ::testing::WithParamInterface<StateCase> {};

// 2.2 lies in the overlap of the shots, from 2 to 2.5, and the walk of one unit a second gives z =
// 5 - 2.2 = 2.8. The cases at 1.0 and 3.0 sit on the ends of the activation: its start counts as
// inside, its end as outside. At 9.0 everything is as at 4.0.
TEST_P(StageStates, EveryBoundObjectTakesItsStateAtTheTime) {
    const StateCase& c = GetParam();
    director->SetTime(c.time);
    director->Evaluate();
    EXPECT_EQ(sword->activeSelf(), c.sword);
    EXPECT_EQ(camA->activeSelf(), c.camA);
    EXPECT_EQ(camB->activeSelf(), c.camB);
    EXPECT_EQ(enemy.root->transform()->position(), c.enemyPosition);
}

// Activation [1, 3); shots A [0, 2.5) and B [2, 4], B winning the overlap; the enemy walks
// from z 5 to z 1 over 4 s; the timeline lasts 4 s and holds its end.
INSTANTIATE_TEST_SUITE_P(Times, StageStates,
                         ::testing::Values(StateCase{0.0, false, true, false, {0, 0, 5}},
                                           StateCase{1.0, true, true, false, {0, 0, 4}},
                                           StateCase{2.2, true, false, true, {0, 0, 2.8f}},
                                           StateCase{3.0, false, false, true, {0, 0, 2}},
                                           StateCase{4.0, false, false, true, {0, 0, 1}},
                                           StateCase{9.0, false, false, true, {0, 0, 1}}),
                         [](const auto& info) { return CaseName("at", info.param.time); });

TEST_F(StageTest, OverlappingClipsCrossFadeFromAndToRestAndGapsHoldTheLastFrame) {
    // The cast gives null both for a missing track and for one of another kind.
    auto* track = dynamic_cast<const AnimationTrack*>(director->playableAsset()->FindTrack("Enemy"));
    ASSERT_NE(track, nullptr);
    // Halfway through the overlap of the wave (ends 2.0) and the kick (starts 1.5).
    HumanPose pose = track->SamplePose(1.75, enemy.animator->avatar().RestPose());
    // The wave is sampled at track time 1.75 and the kick at 1.75 - 1.5 = 0.25 of its own time.
    // The overlap runs from 1.5 to 2.0, so both weigh one half.
    HumanPose wave = MakeWaveClip()->Sample(1.75f);
    HumanPose kick = MakeKickClip()->Sample(0.25f);
    // The leg is expected halfway from rest to the kick, with no part from the wave.
    EXPECT_NEAR(
        Quaternion::Angle(*pose.rotation(B::RightUpperLeg),
                          Quaternion::Slerp(Quaternion::identity(), *kick.rotation(B::RightUpperLeg), 0.5f)),
        0.0f, 0.05f);
    EXPECT_NEAR(
        Quaternion::Angle(*pose.rotation(B::LeftUpperArm),
                          Quaternion::Slerp(*wave.rotation(B::LeftUpperArm), Quaternion::identity(), 0.5f)),
        0.0f, 0.05f)
        << "the kick does not key the arm, so the arm fades toward rest";
    // Long after the last clip the kick is held at its own time 2.5, which is 1.5 + 2.5 = 4.0 on
    // the track.
    HumanPose after = track->SamplePose(10.0);
    EXPECT_EQ(*after.rotation(B::RightUpperLeg), *MakeKickClip()->Sample(2.5f).rotation(B::RightUpperLeg));
}

TEST_F(StageTest, TheTimelinePosesTheAnimatorAndReleasesItOnStop) {
    // The animator already plays a clip of its own, so the test also shows that the timeline takes
    // over from it.
    enemy.animator->Play(MakeKickClip());
    director->SetTime(1.0);
    director->Evaluate();
    EXPECT_TRUE(enemy.animator->isDriven());
    Quaternion arm = enemy.Bone(B::LeftUpperArm)->localRotation();
    EXPECT_EQ(arm, Quaternion::Euler(0, 0, -60)) << "the pose is set at once, before the animation phase";
    Frame();
    EXPECT_EQ(enemy.Bone(B::LeftUpperArm)->localRotation(), arm) << "manual mode: the frame does not move it";
    // Stopping gives the animator back and also returns the time to 0.
    director->Stop();
    EXPECT_FALSE(enemy.animator->isDriven());
    EXPECT_EQ(director->time(), 0.0);
}

TEST_F(StageTest, ADisabledAnimatorIsLeftWhereItIs) {
    // A killed enemy's animator is switched off so its ragdoll falls: the timeline must not pin
    // the bones to the clip any more, neither at once nor at a later evaluation.
    director->SetTime(0.5);
    director->Evaluate();
    enemy.animator->SetEnabled(false);
    // A rotation unlike the clip's, so a bone posed by the timeline again would be noticed.
    enemy.Bone(B::LeftUpperArm)->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    Quaternion fallen = enemy.Bone(B::LeftUpperArm)->localRotation();
    // Another time than before, so the evaluation has a new pose to apply; the frame after it
    // covers the animation phase.
    director->SetTime(1.0);
    director->Evaluate();
    Frame();
    EXPECT_EQ(enemy.Bone(B::LeftUpperArm)->localRotation(), fallen);
}

struct ModeCase {
    DirectorUpdateMode mode;
    DirectorWrapMode wrap;
    double expectedTime;
};

class UpdateModes : public StageTest, public ::testing::WithParamInterface<ModeCase> {};

// Ten frames of 0.1 s are 1 s of real time and, at half speed, 0.5 s of game time. From 3.5 game
// time reaches the end at 4.0, where Hold stays and Loop is back at 0. Unscaled time would reach
// 4.5, which Loop turns into 0.5, and Manual does not move at all.
TEST_P(UpdateModes, AdvanceByTheirClock) {
    const ModeCase& c = GetParam();
    director->timeUpdateMode = c.mode;
    director->extrapolationMode = c.wrap;
    director->SetTime(3.5);
    director->Play();
    Time::timeScale = 0.5f;
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_NEAR(director->time(), c.expectedTime, 1e-5);
}

std::string ModeCaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    // Both lists are indexed by the enum's value, so they must keep the order of the enumerators
    // and have an entry for every value used in a case.
    constexpr const char* kModes[] = {"DSPClock", "GameTime", "UnscaledGameTime", "Manual"};
    constexpr const char* kWraps[] = {"Hold", "Loop", "None"};
    return CaseName(kModes[static_cast<int>(info.param.mode)], kWraps[static_cast<int>(info.param.wrap)]);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UpdateModes,
    ::testing::Values(ModeCase{DirectorUpdateMode::Manual, DirectorWrapMode::Hold, 3.5},
                      ModeCase{DirectorUpdateMode::GameTime, DirectorWrapMode::Hold, 4.0},
                      ModeCase{DirectorUpdateMode::GameTime, DirectorWrapMode::Loop, 0.0},
                      ModeCase{DirectorUpdateMode::UnscaledGameTime, DirectorWrapMode::Loop, 0.5}),
    ModeCaseName);

}  // namespace
