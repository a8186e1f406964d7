// What the cameras keep in the picture, through the real levels played logic only by the autoplayer:
// every enemy in the opening shot on a 9:16 and a 1080x2340 screen, the struck enemy through its
// flight in the replay, the fighter in the fail shot of the first phase that strikes. Checked by projecting
// the hips through the main camera, 5 % of the view kept free at each edge.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>

#include "LevelCases.h"
#include "LevelSession.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/Finger.h"
#include "autoplay/Playtest.h"
#include "enemy/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "level/Level.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"

namespace {

constexpr float kEdge = 0.05f;
// Ten minutes of frames: a posing phase in slow motion lasts long when the finger does nothing useful.
constexpr int kMaxFrames = 60 * 600;

Vector3 Hips(engine::Animator* animator) {
    return animator->GetBoneTransform(engine::HumanBodyBones::Hips)->position();
}

bool InView(Vector3 world) {
    Vector3 point = engine::Camera::main()->WorldToViewportPoint(world);
    return point.z > 0.0f && point.x >= kEdge && point.x <= 1.0f - kEdge && point.y >= kEdge &&
           point.y <= 1.0f - kEdge;
}

std::string Where(Vector3 world) {
    Vector3 point = engine::Camera::main()->WorldToViewportPoint(world);
    return fmt::format("at ({:.2f}, {:.2f}) of the view, {:.1f} m ahead", point.x, point.y, point.z);
}

// Runs autoplayed frames until `done` holds.
bool PlayUntil(LevelSession& session, AutoPlayer& player, const std::function<bool()>& done) {
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        if (done())
            return true;
        player.Feed(&session.data());
        session.Frame();
    }
    return false;
}

class LevelFraming : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelFraming, TheOpeningShotHoldsEveryEnemyOnTallAndTallerPhones) {
    const LevelCase& level = GetParam();
    for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        LevelSession session("Framing-" + level.name, Save(level),
                             LevelSession::Headless(width, height, false));
        ASSERT_TRUE(session.RunUntil([&] { return session.data().level != nullptr; }, 10));
        // The brain places the main camera in the level's first frames.
        session.RunUntil([] { return false; }, 2);
        ASSERT_FLOAT_EQ(engine::Camera::main()->aspect(), float(width) / float(height));
        for (const Ref<Enemy>& enemy : session.data().level->enemies)
            EXPECT_TRUE(InView(Hips(enemy->animator())))
                << enemy->GetName() << " " << Where(Hips(enemy->animator()));
    }
}

// Plays the level with the expert up to its `phase`-th posing phase (counted from 1) and gives that
// one no input: true once its strike lands, false when nothing strikes in the time the playtest
// watches a phase. `phases` learns how many posing phases the level has.
bool StrikesInPhase(LevelSession& session, int phase, int& phases) {
    ExpertPoser expert;
    Finger finger;
    expert.StartAttempt(0);
    for (int frame = 0;; ++frame) {
        if (frame >= kMaxFrames)
            return false;
        if (LevelData* level = session.data().level.get()) {
            phases = static_cast<int>(level->setIkTimes.size());
            if (level->cleared)
                return false;
            if (level->process.setIk && level->setIkTimeIndex == phase)
                break;
            expert.Pose(session.data(), finger);
        }
        session.Frame();
    }
    finger.Up();
    return session.RunUntilLogged("[Level.CoDamage]", static_cast<int>(Playtest::kWindowCap * 60))
        .has_value();
}

// Without input the strike of the level's first phase whose enemy strikes fails the level (the
// phases before it cleared by the expert), and the fail shot keeps the fighter in view.
TEST_P(LevelFraming, TheFailShotShowsTheFighter) {
    const LevelCase& level = GetParam();
    std::unique_ptr<LevelSession> played;
    int striking = 0;
    for (int phase = 1, phases = 1; phase <= phases && striking == 0; ++phase) {
        played.reset();
        played = std::make_unique<LevelSession>(fmt::format("Framing-{}-{}", level.name, phase), Save(level),
                                                LevelSession::Headless(540, 960, false));
        if (StrikesInPhase(*played, phase, phases))
            striking = phase;
    }
    ASSERT_GT(striking, 0) << "an enemy strikes in some phase of " << level.name;
    std::printf("%s: phase %d strikes\n", level.name.c_str(), striking);
    LevelSession& session = *played;
    auto failShot = [&] {
        GameObject* failed = session.data().level && session.data().level->root
                                 ? LevelUtil::FindCameras(session.data(), LevelUtil::kFailedCameras)
                                 : nullptr;
        return failed && failed->activeInHierarchy();
    };
    ASSERT_TRUE(session.RunUntil(failShot, 600));
    ASSERT_TRUE(failShot()) << "the fail shot";
    int shown = 0, outside = 0;
    std::string first;
    for (; shown < 120 && failShot(); ++shown) {
        session.Frame();
        Vector3 hips = Hips(session.data().level->player->humanoid());
        if (!InView(hips) && outside++ == 0)
            first = fmt::format("frame {}: {}", shown, Where(hips));
    }
    EXPECT_GE(shown, 60) << "the fail shot lasts a second at least";
    EXPECT_EQ(outside, 0) << "the fighter's hips leave the fail shot, first at " << first;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFraming, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// One blow as the replay shows it: how long (game time) its enemy's hips stayed in view.
struct ReplayedBlow {
    std::string level;
    std::string enemy;
    float heldFor = 0.0f;
    std::string lost;
};

// The first replay pass of a cleared level: each blow's enemy, watched for a second of game time.
std::vector<ReplayedBlow> WatchReplay(const LevelCase& level) {
    LevelSession session("Framing-" + level.name, Save(level), LevelSession::Headless(540, 960, false));
    // A few attempts: the autoplayer's blow does not always land.
    AutoPlayer player(5, false, [](const AutoPlayer::Attempt&) {});
    if (!PlayUntil(session, player, [&] { return session.data().level && session.data().level->replay; })) {
        ADD_FAILURE() << level.name << ": no replay";
        return {};
    }
    LevelRecorder& recorder = *session.data().level->levelRecorder;
    struct Watch {
        int frame;
        Enemy* enemy;
        ReplayedBlow blow;
        float watched = 0.0f;
        bool passed = false, started = false, lost = false;
    };
    std::vector<Watch> watches;
    for (size_t i = 0; i < recorder.attacks().size(); ++i)
        if (const auto& attack = recorder.attacks()[i])
            watches.push_back(
                {static_cast<int>(i), attack->enemy.get(), {level.name, attack->enemy->GetName(), 0.0f, {}}});
    for (int frame = 0; frame < kMaxFrames && recorder.normalizedTime() < 1.0f; ++frame) {
        session.Frame();
        for (Watch& watch : watches) {
            // The replay shows a blow in the frame after its recorded frame is passed.
            if (watch.passed && !watch.started)
                watch.started = true;
            else if (watch.started)
                watch.watched += Time::deltaTime;
            if (recorder.endTimeIndex() >= watch.frame)
                watch.passed = true;
            if (!watch.started || watch.lost || watch.blow.heldFor >= 1.0f)
                continue;
            Vector3 hips = Hips(watch.enemy->animator());
            if (InView(hips)) {
                watch.blow.heldFor = watch.watched;
            } else {
                watch.lost = true;
                watch.blow.lost = Where(hips);
            }
        }
    }
    std::vector<ReplayedBlow> blows;
    for (const Watch& watch : watches)
        blows.push_back(watch.blow);
    return blows;
}

TEST(LevelFramingReplay, TheStruckEnemyStaysInViewASecondAfterNineBlowsInTen) {
    int held = 0, all = 0;
    for (const LevelCase& level : LevelCases())
        for (const ReplayedBlow& blow : WatchReplay(level)) {
            ++all;
            bool kept = blow.lost.empty() && blow.heldFor >= 1.0f;
            held += kept ? 1 : 0;
            std::printf("%-14s %-13s %s\n", blow.level.c_str(), blow.enemy.c_str(),
                        kept ? "in view for 1 s"
                             : fmt::format("lost after {:.2f} s, {}", blow.heldFor, blow.lost).c_str());
        }
    std::printf("%d of %d blows kept in view\n", held, all);
    ASSERT_GT(all, 0);
    EXPECT_GE(held * 10, all * 9);
}

}  // namespace
