// The fighter keeps a human pose through real levels, blows and their follow-through included, in
// play and in the replay: elbows and knees bend one way only and no more than 150 degrees, an upper
// arm stays within 170 degrees of the trunk's side, each spine bone within 45 degrees of the one
// below, and no IK target lies beyond its limb's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "LevelSession.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/Finger.h"
#include "engine/animation/Animator.h"
#include "level/Level.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"

namespace {

using engine::HumanBodyBones;

constexpr float kMaxBend = 150.0f;
constexpr float kMaxShoulder = 170.0f;
constexpr float kMaxSpine = 45.0f;
// Float rounding in the solve and the replay's blend between samples.
constexpr float kAngleSlack = 0.5f;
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
    // How far a target lay past its limb's reach, as a part of the reach: while a handle is held, and
    // through a blow's follow-through.
    float heldOverReach = 0.0f;
    float overReach = 0.0f;

    void Print(const char* what) const {
        std::printf(
            "[HumanPose] %s: bend %.1f, wrong way %d, shoulder %.1f, spine %.1f, over reach %.3f held, "
            "%.3f in a blow\n",
            what, bend, wrongWay, shoulder, spine, heldOverReach, overReach);
    }
};

class PoseMeter {
public:
    explicit PoseMeter(engine::Animator& body) : body_(body) {}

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

// How far the weighted IK targets lie past their limbs' reach.
float OverReach(Player& player) {
    engine::FullBodyBipedIk& ik = *player.ik();
    engine::Animator& body = *player.humanoid();
    engine::FullBodyEffector* effectors[] = {&ik.leftHandEffector(), &ik.rightHandEffector(),
                                             &ik.leftFootEffector(), &ik.rightFootEffector()};
    float worst = 0.0f;
    for (size_t i = 0; i < kLimbs.size(); ++i) {
        const engine::FullBodyEffector& effector = *effectors[i];
        if (effector.positionWeight <= 0.0f)
            continue;
        Vector3 root = body.GetBoneTransform(kLimbs[i].root)->position();
        Vector3 mid = body.GetBoneTransform(kLimbs[i].mid)->position();
        Vector3 end = body.GetBoneTransform(kLimbs[i].end)->position();
        float reach = Vector3::Distance(root, mid) + Vector3::Distance(mid, end);
        Vector3 goal = effector.target ? effector.target->position() : effector.position;
        worst = std::max(worst, (Vector3::Distance(root, goal) - reach) / reach);
    }
    return worst;
}

struct PoseRun {
    Worst play;
    Worst replay;
    bool cleared = false;
    bool replayed = false;
};

// The expert autoplay clears the level; the pose is measured after every frame of play and of one pass
// of the replay.
PoseRun PlayAndReplay(const std::string& level, int index) {
    std::string save = "{\"level\":" + std::to_string(index) + ",\"totalLevel\":" + std::to_string(index) +
                       ",\"drawLineVibration\":false,\"test\":\"Default\"}\n";
    LevelSession session("HumanPose" + level, save, false, false);
    ExpertPoser expert;
    expert.StartAttempt(0);
    Finger finger;
    session.BeforeEachFrame([&] {
        Data& data = session.data();
        if (data.level && data.level->root && !data.level->replay)
            expert.Pose(data, finger);
    });
    PoseRun run;
    std::optional<PoseMeter> meter;
    for (int frame = 0; frame < 3000; ++frame) {
        session.Frame();
        std::shared_ptr<LevelData> data = session.data().level;
        if (!data || !data->player || !data->player->humanoid())
            continue;
        if (!meter)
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
        float& overReach = data->process.attack ? run.play.overReach : run.play.heldOverReach;
        overReach = std::max(overReach, OverReach(*data->player));
    }
    EXPECT_TRUE(session.exceptions().empty());
    return run;
}

void ExpectHuman(const Worst& worst) {
    EXPECT_LE(worst.bend, kMaxBend + kAngleSlack);
    EXPECT_EQ(worst.wrongWay, 0);
    EXPECT_LE(worst.shoulder, kMaxShoulder);
    EXPECT_LE(worst.spine, kMaxSpine);
    EXPECT_LE(worst.overReach, 1e-3f) << "the blow flings the target past the limb's reach";
    // A held limb drags the trunk after a target beyond it, so it may trail the target a little.
    EXPECT_LE(worst.heldOverReach, 0.05f);
}

class HumanPose : public ::testing::TestWithParam<int> {};

TEST_P(HumanPose, HoldsThroughEveryBlowInPlayAndReplay) {
    int index = GetParam();
    std::string name = "Level0" + std::to_string(index + 1);
    PoseRun run = PlayAndReplay(name, index);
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

INSTANTIATE_TEST_SUITE_P(Levels, HumanPose, ::testing::Range(0, 4),
                         [](const auto& info) { return "Level0" + std::to_string(info.param + 1); });

}  // namespace
