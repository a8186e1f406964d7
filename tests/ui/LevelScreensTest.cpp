/*
 * Drives the level screens directly through the UI manager and checks labels, visible panels, hold
 * times and animation. Tests call Initialize first and, apart from the damage flash, StartLevel
 * next, then move on to a clear, fail or replay. The clear and fail screens are coroutines stepped
 * by hand between calls to Time::Advance, while the damage flash runs through whole frames.
 * Durations are summed from Time::deltaTime, which follows timeScale, so the expected seconds are
 * game time.
 */
#include <cmath>

#include "ScreensFixture.h"
#include "state/ManualCoroutine.h"
#include "state/TransformExtension.h"

namespace {

// The expected label follows totalLevel, not level: with level 2 and totalLevel 12 it shows 13,
// not 3.
struct LabelCase {
    const char* name;
    int level;
    int totalLevel;
    const char* label;
};

class LevelLabelTest : public ScreensTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LevelLabelTest, ShowsTheClearedCountPlusOneWhicheverLevelIsPlayed) {
    data->user->level = GetParam().level;
    data->user->totalLevel = GetParam().totalLevel;
    ui->Initialize(*data);
    ui->StartLevel(*data);
    engine::Text* text = ui->level()->text();
    EXPECT_EQ(text->text, GetParam().label);
    EXPECT_EQ(text->color, kDefault);
    ui->StartReplay();
    EXPECT_EQ(text->text, GetParam().label) << "the replay keeps the number";
    EXPECT_EQ(text->color, kReplay);
}

INSTANTIATE_TEST_SUITE_P(Counters, LevelLabelTest,
                         ::testing::Values(LabelCase{"FirstLevel", 0, 0, "关卡1"},
                                           LabelCase{"AfterTwelveClearsOnAWrappedIndex", 2, 12, "关卡13"}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeaderTest : public ScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeaderTest, StaysOnlyInTheEditor) {
    // Set before Initialize, so both calls below already see the editor flag.
    data->game->inEditor = GetParam();
    ui->Initialize(*data);
    ui->StartLevel(*data);
    EXPECT_EQ(ui->header()->activeSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Editor, HeaderTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("InEditor") : std::string("Shipped");
});

// Which panels are shown after each moment of a level, in the order the game reaches them.
TEST_F(ScreensTest, PanelsFollowTheLevelFromStartToReplay) {
    // The defaulted comparison lets one expectation check all four panels, so a panel wrongly left
    // on fails as surely as a missing one.
    struct Panels {
        bool retry, clear, fail, replay;
        bool operator==(const Panels&) const = default;
    };
    auto shown = [this] { return Panels{Shown("Retry"), Shown("Clear"), Shown("Fail"), Shown("Replay")}; };
    ui->Initialize(*data);
    EXPECT_EQ(shown(), (Panels{true, false, false, false}));
    ui->StartLevel(*data);
    EXPECT_EQ(shown(), (Panels{true, false, false, false}));
    // Passing true takes the first step in the constructor, which is what shows the panel. The
    // coroutine is not stepped again, so StartReplay has to hide the clear screen while its
    // routine is unfinished.
    ManualCoroutine clearScreen(ui->CoClearLevel(), true);
    EXPECT_EQ(shown(), (Panels{true, true, false, false}));
    ui->StartReplay();
    EXPECT_EQ(shown(), (Panels{false, false, false, true}));
    ui->StartLevel(*data);
    EXPECT_EQ(shown(), (Panels{true, false, false, false})) << "the next attempt starts clean";
    ManualCoroutine failScreen(ui->CoFailLevel(), true);
    EXPECT_EQ(shown(), (Panels{true, false, true, false}));
}

// gameSeconds is scaled time: 2 s at a timeScale of 0.5 take 4 s of frames, and 3 s at 0.25 take
// 12 s.
struct HoldCase {
    const char* name;
    bool clear;
    float timeScale;
    float gameSeconds;
};

class ScreenHoldTest : public ScreensTest, public ::testing::WithParamInterface<HoldCase> {};

// Stepped as the level's ending steps it: wrapped with a first step at once, then once a frame.
TEST_P(ScreenHoldTest, HoldsForItsGameTimeAndStaysShown) {
    const HoldCase& c = GetParam();
    ui->Initialize(*data);
    ui->StartLevel(*data);
    Time::timeScale = c.timeScale;
    const float frame = 1.0f / 60.0f;
    // The scale is set and one frame advanced before the coroutine exists, so its first step
    // already reads a scaled deltaTime.
    Time::Advance(frame);
    ManualCoroutine screen(c.clear ? ui->CoClearLevel() : ui->CoFailLevel(), true);
    std::string rootPath = c.clear ? "Clear" : "Fail";
    float gameTime = 0.0f;
    bool running = true;
    // The extra game second bounds the loop if the screen never ends; the check after it then
    // fails.
    while (running && gameTime < c.gameSeconds + 1.0f) {
        running = screen.MoveNext();
        EXPECT_TRUE(Shown(rootPath));
        if (running) {
            Time::Advance(frame);
            gameTime += Time::deltaTime;
        }
    }
    EXPECT_FALSE(running);
    // The tolerance is two scaled frames, about 0.017 s at a timeScale of 0.5.
    EXPECT_NEAR(gameTime, c.gameSeconds, 2 * frame * c.timeScale);
    EXPECT_TRUE(Shown(rootPath)) << "the screen stays until the next level starts";
    if (c.clear) {
        // A third of the 6 s turn (world Z angle; X and Y keep their zero).
        Vector3 euler = Find("Clear/Emblem")->transform()->eulerAngles();
        // 2 s of a 6 s turn is 360 * 2 / 6 = 120 degrees. One unscaled frame turns it by 1 degree,
        // so 1.5 allows for a frame either way.
        EXPECT_NEAR(euler.z, 120.0f, 1.5f);
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenHoldTest,
                         ::testing::Values(HoldCase{"ClearTwoSeconds", true, 1.0f, 2.0f},
                                           HoldCase{"ClearOnScaledTime", true, 0.5f, 2.0f},
                                           HoldCase{"FailThreeSeconds", false, 1.0f, 3.0f},
                                           HoldCase{"FailOnScaledTime", false, 0.25f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, EmblemStartsFromUprightAndTurnsAtAThirdOfATurnEveryTwoSeconds) {
    ui->Initialize(*data);
    ui->StartLevel(*data);
    Transform* emblem = Find("Clear/Emblem")->transform();
    // Without a reset to upright, the first step would give 206 degrees instead of 6.
    TransformExtension::SetRotationEulerZ(emblem, 200.0f);  // left over from an earlier clear
    Time::Advance(0.1f);
    // The first step, taken here, uses the 0.1 s just advanced. The next adds 0.3 s, and 0.4 s at
    // 60 degrees a second gives 24.
    ManualCoroutine screen(ui->CoClearLevel(), true);
    EXPECT_NEAR(emblem->eulerAngles().z, 6.0f, 0.01f) << "0.1 s of the 6 s turn";
    Time::Advance(0.3f);
    screen.MoveNext();
    EXPECT_NEAR(emblem->eulerAngles().z, 24.0f, 0.01f);
}

// The flash runs on the engine's scheduler, on game time: up over 0.1 s, down over 0.2 s.
TEST_F(ScreensTest, DamageFlashRisesFadesAndHidesOnScaledTime) {
    ui->Initialize(*data);
    engine::Image* image = ui->damageImage();
    EXPECT_FALSE(image->gameObject()->activeSelf());
    Time::timeScale = 0.5f;
    const float frame = 1.0f / 60.0f;
    // Runs a frame at the new scale first, so the flash starts with a scaled deltaTime.
    Frame(frame);
    ui->Damage();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    float peak = 0.0f, gameTime = 0.0f, peakTime = 0.0f;
    // Each pass reads the colour before advancing, so the first one sees the image as Damage left
    // it, at game time 0. The 2 s limit stops the loop if the image never hides.
    while (image->gameObject()->activeSelf() && gameTime < 2.0f) {
        EXPECT_EQ(image->color.r, 1.0f);
        EXPECT_EQ(image->color.g, 0.0f);
        EXPECT_LE(image->color.a, 0.25f + 1e-6f);
        // The strict comparison keeps the first moment of the peak, even if later frames hold the
        // same alpha.
        if (image->color.a > peak) {
            peak = image->color.a;
            peakTime = gameTime;
        }
        Frame(frame);
        gameTime += Time::deltaTime;
    }
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_NEAR(peak, 0.25f, 1e-6f);
    // A frame is 1/120 s of game time here, so the rise takes about 12 frames and the whole flash
    // about 36.
    EXPECT_NEAR(peakTime, 0.1f, 2 * frame * 0.5f);
    EXPECT_NEAR(gameTime, 0.3f, 3 * frame * 0.5f) << "0.3 s of game time, 0.6 s of real time";
}

}  // namespace
