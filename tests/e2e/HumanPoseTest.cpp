// The fighter keeps a human pose through real levels, blows and their follow-through included, in
// play and in the replay: elbows and knees bend one way only and no more than 150 degrees, an upper
// arm stays within 170 degrees of the trunk's side, each spine bone within 45 degrees of the one
// below, and no IK target lies beyond its limb's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "LevelCases.h"
#include "LevelSession.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/Finger.h"
#include "engine/animation/Animator.h"
#include "engine/core/FrameLoop.h"
#include "level/Level.h"
#include "player/Player.h"
#include "random/GameRandom.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"

namespace {

using engine::HumanBodyBones;

constexpr float kMaxBend = 150.0f;
constexpr float kMaxShoulder = 170.0f;
constexpr float kMaxSpine = 45.0f;
// Float rounding in the solve and the replay's blend between samples.
constexpr float kAngleSlack = 0.5f;
// How far, as a part of the reach, a target may lie past it: float rounding, and the millimetre or so a
// frame of animation carries a limb's root on from where the last solve left it.
constexpr float kReachSlack = 2e-3f;
constexpr float kLettingGoSlack = 0.1f;
// A bend this small has no side worth telling.
constexpr float kSidedBend = 10.0f;

struct LimbBones {
    HumanBodyBones root, mid, end;
};

constexpr std::array<LimbBones, 4> kLimbs{{
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
}};

constexpr std::array<HumanBodyBones, 5> kSpine{HumanBodyBones::Hips, HumanBodyBones::Spine,
                                               HumanBodyBones::Chest, HumanBodyBones::UpperChest,
                                               HumanBodyBones::Neck};

// The worst of every frame measured.
struct Worst {
    float bend = 0.0f;
    int wrongWay = 0;  // frames a middle joint bent against its own hinge
    float shoulder = 0.0f;
    float spine = 0.0f;
    // How far a fully weighted target lay past its limb's reach, as a part of the reach: while posed,
    // and through a blow's follow-through; and a target being let go (weight below 1).
    float heldOverReach = 0.0f;
    float overReach = 0.0f;
    float lettingGoOverReach = 0.0f;

    void Print(const char* what) const {
        std::printf(
            "[HumanPose] %s: bend %.1f, wrong way %d, shoulder %.1f, spine %.1f, over reach %.3f held, "
            "%.3f in a blow, %.3f letting go\n",
            what, bend, wrongWay, shoulder, spine, heldOverReach, overReach, lettingGoOverReach);
    }
};

class PoseMeter {
public:
    explicit PoseMeter(engine::Animator& body) : body_(body) {}

    bool Measures(const engine::Animator& body) const { return &body == &body_; }

    void Measure(Worst& worst) {
        for (size_t i = 0; i < kLimbs.size(); ++i)
            MeasureLimb(i, worst);
        MeasureShoulders(worst);
        MeasureSpine(worst);
    }

private:
    Vector3 At(HumanBodyBones bone) {
        Transform* t = body_.GetBoneTransform(bone);
        return t ? t->position() : Vector3();
    }

    void MeasureLimb(size_t i, Worst& worst) {
        const LimbBones& limb = kLimbs[i];
        Transform* root = body_.GetBoneTransform(limb.root);
        Vector3 upper = At(limb.mid) - At(limb.root);
        Vector3 lower = At(limb.end) - At(limb.mid);
        float bend = Vector3::Angle(upper, lower);
        worst.bend = std::max(worst.bend, bend);
        if (bend < kSidedBend)
            return;
        // The hinge, in the upper bone's own frame, as first seen bent: it must not turn over.
        Vector3 hinge = Quaternion::Inverse(root->rotation()) * Vector3::Cross(upper, lower).normalized();
        if (!hinged_[i]) {
            hinges_[i] = hinge;
            hinged_[i] = true;
        } else if (Vector3::Dot(hinge, hinges_[i]) < 0.0f) {
            ++worst.wrongWay;
        }
    }

    void MeasureShoulders(Worst& worst) {
        Vector3 down = At(HumanBodyBones::Hips) - At(HumanBodyBones::Neck);
        for (size_t i = 0; i < 2; ++i) {
            Vector3 upper = At(kLimbs[i].mid) - At(kLimbs[i].root);
            worst.shoulder = std::max(worst.shoulder, Vector3::Angle(down, upper));
        }
    }

    void MeasureSpine(Worst& worst) {
        Vector3 below;
        bool first = true;
        for (size_t i = 0; i + 1 < kSpine.size(); ++i) {
            if (!body_.GetBoneTransform(kSpine[i]) || !body_.GetBoneTransform(kSpine[i + 1]))
                continue;
            Vector3 bone = At(kSpine[i + 1]) - At(kSpine[i]);
            if (!first)
                worst.spine = std::max(worst.spine, Vector3::Angle(below, bone));
            below = bone;
            first = false;
        }
    }

    engine::Animator& body_;
    std::array<Vector3, 4> hinges_{};
    std::array<bool, 4> hinged_{};
};

struct OverReaches {
    float full = 0.0f;       // of targets at full weight
    float lettingGo = 0.0f;  // of targets whose weight is falling
};

// How far the weighted IK targets lie past their limbs' reach.
OverReaches OverReach(Player& player) {
    engine::FullBodyBipedIk& ik = *player.ik();
    engine::Animator& body = *player.humanoid();
    engine::FullBodyEffector* effectors[] = {&ik.leftHandEffector(), &ik.rightHandEffector(),
                                             &ik.leftFootEffector(), &ik.rightFootEffector()};
    OverReaches worst;
    for (size_t i = 0; i < kLimbs.size(); ++i) {
        const engine::FullBodyEffector& effector = *effectors[i];
        if (effector.positionWeight <= 0.0f)
            continue;
        Vector3 root = body.GetBoneTransform(kLimbs[i].root)->position();
        Vector3 mid = body.GetBoneTransform(kLimbs[i].mid)->position();
        Vector3 end = body.GetBoneTransform(kLimbs[i].end)->position();
        float reach = Vector3::Distance(root, mid) + Vector3::Distance(mid, end);
        Vector3 goal = effector.target ? effector.target->position() : effector.position;
        float& over = effector.positionWeight < 1.0f ? worst.lettingGo : worst.full;
        over = std::max(over, (Vector3::Distance(root, goal) - reach) / reach);
    }
    return worst;
}

// A fresh data folder draws a new install seed, and with it how the struck enemy breaks and spins,
// which the flung limb meets: the same one every run, so a run can be told again.
struct SeedFixed {
    static constexpr std::uint64_t kSeed = 1;
    SeedFixed() { GameRandom::FixInstallSeed(kSeed); }
    ~SeedFixed() { GameRandom::FixInstallSeed(std::nullopt); }
};

struct PoseRun {
    Worst play;
    Worst replay;
    bool cleared = false;
    bool replayed = false;
};

// How far a fully weighted target lies past reach goes to the blow's worst while an attack runs, else
// to the held one.
void MeasureReach(LevelData& level, Worst& worst) {
    OverReaches now = OverReach(*level.player);
    float& overReach = level.process.attack ? worst.overReach : worst.heldOverReach;
    overReach = std::max(overReach, now.full);
    worst.lettingGoOverReach = std::max(worst.lettingGoOverReach, now.lettingGo);
}

// The expert autoplay clears the level; the pose is measured after every frame of play and of one pass
// of the replay. The targets are measured twice in a frame of play: right after the solve, against the
// roots where the solver has put them (the trunk leant after a target), and where the frame leaves them.
PoseRun PlayAndReplay(const LevelCase& level) {
    SeedFixed seed;
    LevelSession session("HumanPose" + level.name, Save(level), false, false);
    ExpertPoser expert;
    expert.StartAttempt(0);
    Finger finger;
    session.BeforeEachFrame([&] {
        Data& data = session.data();
        if (data.level && data.level->root && !data.level->replay)
            expert.Pose(data, finger);
    });
    PoseRun run;
    constexpr const char* kSolverInput = "pose-meter";  // runs after the solver's own system
    session.loop().AddSystem(engine::FrameLoop::Phase::Ik, kSolverInput, [&] {
        std::shared_ptr<LevelData> data = session.data().level;
        if (data && data->player && data->player->humanoid() && !data->replay)
            MeasureReach(*data, run.play);
    });
    std::optional<PoseMeter> meter;
    for (int frame = 0; frame < 3000; ++frame) {
        session.Frame();
        std::shared_ptr<LevelData> data = session.data().level;
        if (!data || !data->player || !data->player->humanoid())
            continue;
        // A retried level is built anew: its fighter is another body, with hinges of its own.
        if (!meter || !meter->Measures(*data->player->humanoid()))
            meter.emplace(*data->player->humanoid());
        if (data->replay) {
            run.replayed = true;
            meter->Measure(run.replay);
            if (data->levelRecorder->normalizedTime() >= 1.0f)
                break;
            continue;
        }
        run.cleared = run.cleared || data->cleared;
        meter->Measure(run.play);
        MeasureReach(*data, run.play);
    }
    session.loop().RemoveSystem(kSolverInput);
    EXPECT_TRUE(session.exceptions().empty());
    return run;
}

void ExpectHuman(const Worst& worst) {
    EXPECT_LE(worst.bend, kMaxBend + kAngleSlack);
    EXPECT_EQ(worst.wrongWay, 0);
    EXPECT_LE(worst.shoulder, kMaxShoulder);
    EXPECT_LE(worst.spine, kMaxSpine);
    EXPECT_LE(worst.overReach, kReachSlack) << "the blow flings the target past the limb's reach";
    EXPECT_LE(worst.heldOverReach, kReachSlack) << "a held target pulls the limb past its reach";
    // A target being let go is only part of the solver's goal, the rest the animated limb: as that goal
    // comes within reach the trunk straightens from its lean, a step ahead of the target.
    EXPECT_LE(worst.lettingGoOverReach, kLettingGoSlack);
}

class HumanPose : public ::testing::TestWithParam<LevelCase> {};

TEST_P(HumanPose, HoldsThroughEveryBlowInPlayAndReplay) {
    const std::string& name = GetParam().name;
    PoseRun run = PlayAndReplay(GetParam());
    run.play.Print((name + " play").c_str());
    run.replay.Print((name + " replay").c_str());
    ASSERT_TRUE(run.cleared);
    ASSERT_TRUE(run.replayed);
    {
        SCOPED_TRACE("play");
        ExpectHuman(run.play);
    }
    {
        SCOPED_TRACE("replay");
        ExpectHuman(run.replay);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HumanPose, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
