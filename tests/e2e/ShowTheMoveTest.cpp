// What a newcomer sees on the real levels: the hint arrow shows the move in the first phase until
// the first blow ever lands, and the handles' rings stand apart at the start of every phase.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "LevelCases.h"
#include "LevelDrag.h"
#include "LevelSession.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/Finger.h"
#include "autoplay/NewcomerPoser.h"
#include "autoplay/Poser.h"
#include "enemy/Enemy.h"
#include "engine/render/Screen.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "player/PlayerIkUiArrow.h"
#include "state/Data.h"
#include "state/UserData.h"
#include "ui/UiManager.h"

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

PlayerIkUiArrow* Arrow(LevelSession& session) {
    return session.data().level->player->GetComponentInChildren<PlayerIkUiArrow>(true);
}

bool ArrowShown(LevelSession& session) {
    PlayerIkUiArrow* arrow = Arrow(session);
    return arrow && arrow->gameObject()->activeInHierarchy();
}

// The lit segment of the arrow: where its pivot (the hand's fingertip) is drawn, through the
// arrow's turn, how tall it is drawn, and how opaque.
struct LitSegment {
    Vector2 tip;
    float height = 0.0f;
    float opacity = 0.0f;
};

std::optional<LitSegment> Lit(PlayerIkUiArrow& arrow) {
    for (int i = 0; i < arrow.transform()->childCount(); ++i) {
        GameObject* segment = arrow.transform()->GetChild(i)->gameObject();
        if (!segment->activeInHierarchy())
            continue;
        auto* rect = engine::RectTransform::Of(segment);
        auto corners = rect->screenCorners();
        Vector2 across = corners[1] - corners[0], up = corners[3] - corners[0];
        auto* image = segment->GetComponent<engine::Image>();
        return LitSegment{corners[0] + across * rect->pivot.x + up * rect->pivot.y, up.magnitude(),
                          image ? image->color.a : 0.0f};
    }
    return std::nullopt;
}

float NearestHandle(LevelSession& session, Vector2 point) {
    float nearest = std::numeric_limits<float>::max();
    for (PlayerIkType type :
         {PlayerIkType::LeftHand, PlayerIkType::RightHand, PlayerIkType::LeftLeg, PlayerIkType::RightLeg})
        nearest = std::min(nearest, (session.HandleScreen(type) - point).magnitude());
    return nearest;
}

TEST(ShowTheMove, TheFirstPhaseShowsTheArrowUntilThePressAndOnlyUntilABlowHasLanded) {
    // Drawn only for the picture: the hint's layout is the same in a logic-only frame.
    LevelSession session(TestName(), "", false, ShotsWanted());
    ASSERT_FALSE(UserData::BlowEverLanded());
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 40);
    ASSERT_TRUE(ArrowShown(session)) << "a newcomer is shown the move";
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/level01-hint.png");
    // The move is shown large, over and over: a hand comes in on a handle, drags onto the weak
    // point and fades, on real time.
    const float screenWidth = static_cast<float>(engine::Screen::width());
    const Vector2 weakPoint = WeakPointOnScreen(session.data());
    float tallest = 0.0f, nearestStart = screenWidth, nearestEnd = screenWidth, faintest = 1.0f;
    int restarts = 0;
    float lastClock = Arrow(session)->time();
    for (int frame = 0; frame < 130; ++frame) {
        session.Frame();
        ASSERT_TRUE(ArrowShown(session)) << "the move is shown until the press, frame " << frame;
        std::optional<LitSegment> lit = Lit(*Arrow(session));
        ASSERT_TRUE(lit);
        tallest = std::max(tallest, lit->height);
        faintest = std::min(faintest, lit->opacity);
        if (lit->opacity > 0.5f) {
            nearestStart = std::min(nearestStart, NearestHandle(session, lit->tip));
            nearestEnd = std::min(nearestEnd, (lit->tip - weakPoint).magnitude());
        }
        restarts += Arrow(session)->time() < lastClock ? 1 : 0;
        lastClock = Arrow(session)->time();
    }
    EXPECT_GE(tallest, 0.12f * screenWidth) << "the hand is drawn large";
    EXPECT_LE(nearestStart, 0.03f * screenWidth) << "it starts on a handle";
    EXPECT_LE(nearestEnd, 0.03f * screenWidth) << "and ends on the weak point";
    EXPECT_LT(faintest, 0.1f) << "it fades between two showings";
    EXPECT_GE(restarts, 1) << "and shows the move again";
    // The blow, which also lifts the arrow at the press.
    Enemy& striker = session.TargetEnemy();
    Vector2 start = session.HandleScreen(PlayerIkType::RightHand);
    session.PointerDown(start);
    session.Frame();
    EXPECT_FALSE(ArrowShown(session)) << "the press takes the hint away";
    session.PointerUp(start);
    session.Frame();
    EXPECT_FALSE(ArrowShown(session)) << "and it stays away";
    ASSERT_TRUE(DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] " + striker.GetName()));
    session.Frame();
    EXPECT_TRUE(UserData::BlowEverLanded());
    // The next attempt's first phase goes without the hint.
    session.PointerUp(session.pointer());
    session.RunUntil([] { return false; }, 100);
    session.data().game->ui->retryButton()->SetJustClicked(true);
    ASSERT_TRUE(session.RunUntilLogged("[GameManager.CoStartLevel] Level:0", 5));
    ASSERT_TRUE(WaitForSetIk(session));
    session.RunUntil([] { return false; }, 10);
    EXPECT_FALSE(ArrowShown(session));
    EXPECT_TRUE(session.exceptions().empty());
}

// A shown handle's ring as drawn: its centre and the radius out to its outline's edge.
struct DrawnRing {
    PlayerIkType type;
    Vector2 centre;
    float radius;
    Color color;
    bool held;
};

std::vector<DrawnRing> DrawnRings(LevelSession& session) {
    std::vector<DrawnRing> rings;
    for (const Ref<PlayerIkUi>& handle : session.data().level->player->iKUis()) {
        if (!handle || !handle->gameObject()->activeInHierarchy())
            continue;
        engine::Image* image = handle->image();
        if (!image || !image->sprite)
            continue;
        Vector3 at = engine::RectTransform::Of(handle->gameObject())->position();
        float width = engine::RectTransform::Of(image->gameObject())->screenRect().width;
        rings.push_back(
            {handle->ikType(), {at.x, at.y}, width * 29.5f / 64.0f, image->color, handle->pointerDown()});
    }
    return rings;
}

// The clear space between two drawn rings' outlines, in screen pixels.
float Gap(const DrawnRing& a, const DrawnRing& b) {
    return (a.centre - b.centre).magnitude() - a.radius - b.radius;
}

// Every posing phase of every level, as it opens, on the screens the game is played on (9:16 at
// two sizes, and a taller phone): the four limb rings are shown, white, and no two of them touch.
// The expert clears each phase to reach the next, logic only (drawn, with a picture of each
// phase's start, when screenshots are asked for).
class HandleRings : public ::testing::TestWithParam<LevelCase> {};

TEST_P(HandleRings, NoTwoRingsTouchWhenAnyPhaseOpens) {
    const LevelCase& level = GetParam();
    const std::string shots = ShotsFolder();
    // Less than this many pixels apart, two rings' soft edges run together.
    constexpr float kLeastGap = 2.0f;
    constexpr int kMaxFrames = 60 * 120;
    for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(fmt::format("{} at {}x{}", level.name, width, height));
        bool drawn = ShotsWanted() && width == 540;
        LevelSession session(fmt::format("Rings-{}-{}", level.name, width), Save(level),
                             LevelSession::Headless(width, height, drawn));
        ExpertPoser expert;
        Finger finger;
        expert.StartAttempt(0);
        std::set<int> opened;
        size_t phases = 0;
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            LevelData* played = session.data().level.get();
            if (played && played->cleared)
                break;
            if (played && PhaseTakesInput(*played) && !opened.count(played->setIkTimeIndex)) {
                std::vector<DrawnRing> rings = DrawnRings(session);
                bool anyHeld =
                    std::any_of(rings.begin(), rings.end(), [](const DrawnRing& r) { return r.held; });
                if (rings.size() == 4 && !anyHeld) {
                    int phase = played->setIkTimeIndex;
                    opened.insert(phase);
                    phases = played->setIkTimes.size();
                    float least = std::numeric_limits<float>::max();
                    for (size_t i = 0; i < rings.size(); ++i) {
                        EXPECT_EQ(rings[i].color, Color(1, 1, 1, 1))
                            << "idle rings are white, phase " << phase;
                        for (size_t j = i + 1; j < rings.size(); ++j) {
                            least = std::min(least, Gap(rings[i], rings[j]));
                            EXPECT_GE(Gap(rings[i], rings[j]), kLeastGap)
                                << "phase " << phase << ": rings of " << int(rings[i].type) << " and "
                                << int(rings[j].type);
                        }
                    }
                    std::printf("%s %dx%d phase %d: rings %.1f px apart at least\n", level.name.c_str(),
                                width, height, phase, least);
                    if (drawn)
                        session.Screenshot(
                            level.name == "Level05" && phase == 1
                                ? shots + "/level05-handles.png"
                                : fmt::format("{}/rings-{}-phase{}.png", shots, level.name, phase));
                }
            }
            if (played)
                expert.Pose(session.data(), finger);
            session.Frame();
        }
        ASSERT_TRUE(session.data().level && session.data().level->cleared) << "the expert clears the level";
        EXPECT_EQ(opened.size(), phases) << "every phase opened with its four rings";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HandleRings, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
