// What the cameras keep in the picture, through the real levels played logic only by the autoplayer:
// every enemy in the opening shot on a 9:16 and a 1080x2340 screen, the struck enemy through its
// flight in the replay, the fighter in the fail shot. Checked by projecting the hips through the
// main camera, 5 % of the view kept free at each edge.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "LevelCases.h"
#include "LevelSession.h"
#include "autoplay/AutoPlayer.h"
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

// Without input the first enemy's strike fails the level, when that enemy strikes at all (a
// guard or a shield bearer never does).
TEST_P(LevelFraming, TheFailShotShowsTheFighter) {
    const LevelCase& level = GetParam();
    LevelSession session("Framing-" + level.name, Save(level), LevelSession::Headless(540, 960, false));
    auto failShot = [&] {
        GameObject* failed = session.data().level && session.data().level->root
                                 ? LevelUtil::FindCameras(session.data(), LevelUtil::kFailedCameras)
                                 : nullptr;
        return failed && failed->activeInHierarchy();
    };
    if (!session.RunUntilLogged("[Level.CoDamage]", 1800))
        GTEST_SKIP() << "the first enemy of " << level.name << " does not strike";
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
