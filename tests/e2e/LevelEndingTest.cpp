// The first level's blows and endings, played headless through the real main scene: the blow's
// freeze, the clear when the last enemy falls, the clear screen and the replay through the
// cameras of the recorded attacks, the fail after the enemy's strike, and the retry button.
#include <gtest/gtest.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "autoplay/Finger.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"
#include "level/Level.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"
#include "ui/UiClearLevel.h"
#include "ui/UiFailLevel.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

namespace {

const std::string kFreshSave =
    "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n";
const std::string kClearedSave =
    "{\"level\":1,\"totalLevel\":1,\"drawLineVibration\":false,\"test\":\"Default\"}\n";
const std::string kSecondAttempt = "[GameManager.CoStartLevel] Level:0";

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

Vector3 Hips(Enemy& enemy) {
    return enemy.animator()->GetBoneTransform(engine::HumanBodyBones::Hips)->position();
}

bool Shown(GameObject* root) {
    return root && root->activeInHierarchy();
}

TEST(LevelEnding, ABlowFreezesTimeThenTimeReturnsAndTheEnemyFlies) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    Enemy& enemy = session.TargetEnemy();
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] " + enemy.GetName()));
    Vector3 struck = Hips(enemy);
    session.Frame();
    ASSERT_TRUE(enemy.killed());
    // The frame after the blow runs at the freeze; it holds for 0.4 s of real time.
    session.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.015f);
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/level-blow-freeze.png");
    int frozen = 1;
    while (Time::timeScale == 0.015f && frozen < 200) {
        session.Frame();
        ++frozen;
    }
    EXPECT_NEAR(frozen, 25, 2) << "0.4 s of real time at 1/60 s frames";
    // Then a linear return to the normal time scale over 0.8 s of real time.
    float previous = Time::timeScale;
    int rising = 0;
    while (Time::timeScale < 1.0f && rising < 200) {
        session.Frame();
        EXPECT_GE(Time::timeScale, previous);
        previous = Time::timeScale;
        ++rising;
    }
    EXPECT_NEAR(rising, 48, 2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_GT((Hips(enemy) - struck).magnitude(), 0.5f) << "the struck enemy is flung";
    // The pose is let go over 0.4 s + 1 s of real time, the last part of the attack to end.
    EXPECT_TRUE(session.RunUntil([&] { return !session.data().level->process.attack; }, 30));
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelEnding, AClearedLevelShowsTheClearScreenThenReplaysUntilTheNextButton) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(LandBlow(session)) << "the first blow";
    std::shared_ptr<LevelData> level = session.data().level;
    ASSERT_EQ(level->enemies.size(), 2u);
    // The second enemy covers its chest with a shield: a kick to its hips.
    ASSERT_TRUE(LandBlow(session, PlayerIkType::LeftLeg, HipsOf)) << "the second blow";
    ASSERT_TRUE(session.RunUntil([&] { return level->cleared; }, 600))
        << "the clear mark after the last enemy fell";
    UiManager& ui = *session.data().game->ui;
    auto shown = session.RunUntil([&] { return Shown(ui.clearLevel()->root()); }, 5);
    ASSERT_TRUE(shown) << "the clear screen";
    float gameTime = 0.0f;
    while (!level->replay && gameTime < 5.0f) {
        session.Frame();
        gameTime += Time::deltaTime;
    }
    EXPECT_NEAR(gameTime, 2.0f, 0.05f) << "the clear screen holds 2 s of game time";
    ASSERT_TRUE(level->replay);
    EXPECT_TRUE(Shown(ui.replay()->root()->gameObject()));

    // The replay shows each recorded attack through its own camera, in the frame it was recorded.
    Transform* cameras = level->root->transform()->Find("Cameras/Replay");
    LevelRecorder& recorder = *level->levelRecorder;
    std::vector<int> attackFrames;
    for (size_t i = 0; i < recorder.attacks().size(); ++i)
        if (recorder.attacks()[i])
            attackFrames.push_back(static_cast<int>(i));
    ASSERT_EQ(attackFrames.size(), level->enemies.size());
    auto liveCamera = [&] {
        for (int child = 0; child < cameras->childCount(); ++child)
            if (cameras->GetChild(child)->gameObject()->activeSelf())
                return child;
        return -1;
    };
    EXPECT_EQ(liveCamera(), 0) << "the pass starts on the overview";
    std::vector<int> switches;
    bool shot = false;
    for (int frame = 0; frame < 3000 && recorder.normalizedTime() < 1.0f; ++frame) {
        // The frames the recorder passed in its last late update are the ones this frame shows.
        int first = recorder.startTimeIndex(), last = recorder.endTimeIndex();
        int before = liveCamera();
        session.Frame();
        if (liveCamera() == before)
            continue;
        switches.push_back(liveCamera());
        int attackFrame = attackFrames.at(static_cast<size_t>(liveCamera() - 1));
        EXPECT_TRUE(first <= attackFrame && attackFrame <= last) << "switched in the frame of its attack";
        if (!shot) {
            if (auto shots = ShotsFolder(); !shots.empty())
                session.Screenshot(shots + "/level-replay.png");
            shot = true;
        }
    }
    EXPECT_EQ(switches, (std::vector<int>{1, 2})) << "the camera of each attack, in enemy order";
    EXPECT_EQ(session.Count(kSecondAttempt), 1) << "the replay loops until the player moves on";

    ui.replay()->nextButton()->SetJustClicked(true);
    session.Frame();
    EXPECT_TRUE(session.Logged("[GameManager.CoStartLevel] Level:1"));
    EXPECT_EQ(session.ReadSave(), kClearedSave);
    EXPECT_TRUE(session.exceptions().empty());
}

TEST(LevelEnding, WithoutInputTheStrikeFailsTheLevelAndTheSameLevelStartsAgain) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    std::shared_ptr<LevelData> level = session.data().level;
    ASSERT_TRUE(session.RunUntilLogged("[Level.CoDamage]", 1800));
    // 0.5 s + 0.5 s of real time bring time back to normal, then 1 s of game time on the
    // failed camera.
    auto frames = session.RunUntil([&] { return level->failed; }, 600);
    ASSERT_TRUE(frames);
    EXPECT_NEAR(*frames, 122, 3);
    EXPECT_TRUE(level->root->transform()->Find("Cameras/Failed")->gameObject()->activeSelf());
    EXPECT_FALSE(level->root->transform()->Find("Cameras/Default")->gameObject()->activeSelf());
    UiManager& ui = *session.data().game->ui;
    ASSERT_TRUE(session.RunUntil([&] { return Shown(ui.failLevel()->root()); }, 5));
    auto screen = session.RunUntilLogged(kSecondAttempt, 400);
    ASSERT_TRUE(screen) << "the same level again";
    EXPECT_NEAR(*screen, 181, 3) << "the fail screen holds 3 s";
    EXPECT_EQ(session.ReadSave(), kFreshSave);
    EXPECT_TRUE(session.exceptions().empty());
}

// A failure costs no more than the player wants to watch: a tap anywhere on the fail screen, or
// on the retry button over it, starts the same level again at once.
class FailScreenTap : public ::testing::TestWithParam<bool> {};

TEST_P(FailScreenTap, StartsTheRetryAtOnce) {
    bool onRetryButton = GetParam();
    LevelSession session(std::string(TestName()) + (onRetryButton ? "Retry" : "Screen"), "", false,
                         ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    ASSERT_TRUE(session.RunUntilLogged("[Level.CoDamage]", 1800));
    UiManager& ui = *session.data().game->ui;
    ASSERT_TRUE(session.RunUntil([&] { return Shown(ui.failLevel()->root()); }, 600));
    session.RunUntil([] { return false; }, 10);
    ASSERT_EQ(session.Count(kSecondAttempt), 1) << "still the first attempt";
    Vector2 at = onRetryButton ? ScreenOf(engine::RectTransform::Of(ui.retryButton()->gameObject()))
                               : Vector2(270.0f, 700.0f);
    session.PointerDown(at);
    session.Frame();
    session.PointerUp(at);
    auto frames = session.RunUntilLogged(kSecondAttempt, 5);
    ASSERT_TRUE(frames) << "the retry waited for the fail screen's hold";
    EXPECT_LE(*frames, 2);
    EXPECT_EQ(session.ReadSave(), kFreshSave);
    EXPECT_TRUE(session.exceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Where, FailScreenTap, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "OnTheRetryButton" : "OnTheScreen");
});

TEST(LevelEnding, TheRetryButtonEndsTheAttemptAsAFailAndRebuildsTheLevel) {
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_TRUE(WaitForSetIk(session));
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] Striker"));
    // In the middle of the blow: the attack's sequences are abandoned with the level.
    session.RunUntil([] { return false; }, 40);
    std::shared_ptr<LevelData> first = session.data().level;
    ASSERT_TRUE(first->process.attack);
    GameObject* firstRoot = first->root->gameObject();
    session.data().game->ui->retryButton()->SetJustClicked(true);
    ASSERT_TRUE(session.RunUntilLogged(kSecondAttempt, 3));
    EXPECT_TRUE(first->retry);
    std::shared_ptr<LevelData> second = session.data().level;
    EXPECT_NE(second, first) << "a fresh LevelData";
    ASSERT_TRUE(second->root);
    EXPECT_NE(second->root->gameObject(), firstRoot) << "a fresh copy of the template";
    for (const Ref<Enemy>& enemy : second->enemies)
        EXPECT_FALSE(enemy->killed());
    session.Frame();
    EXPECT_FALSE(first->root) << "the old level is gone";
    EXPECT_EQ(session.ReadSave(), kFreshSave);
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
