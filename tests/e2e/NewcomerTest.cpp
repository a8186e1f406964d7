// The newcomer model on the real second level (nothing strikes in its first phase, so every move
// runs to its end): how long it takes to react, which handle it takes, how long its drag takes,
// how far it misses, and that a seed plays the same run again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LevelSession.h"
#include "autoplay/Finger.h"
#include "autoplay/NewcomerPoser.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "player/Player.h"
#include "player/PlayerIkUi.h"
#include "random/GameRandom.h"
#include "state/Data.h"

namespace {

constexpr const char* kSecondLevel = R"({"level": 1, "totalLevel": 1})";
constexpr float kFrame = 1.0f / 60.0f;

// What one newcomer did in the first posing phase, frames counted from the session's start.
struct Trace {
    int phaseFrame = -1;  // the frame that showed the handles
    int pressFrame = -1;  // the frame that took the press
    PlayerIkType pressed = PlayerIkType::None;
    PlayerIkType nearestToMarker = PlayerIkType::None;
    NewcomerTry drawn;
    int moves = 0;
    float worstOffPath = 0.0f;  // pixels the finger strayed from the straight, even drag
    Vector2 end;                // where the finger last went
    Vector2 marker;             // where the marker was then

    bool operator==(const Trace& o) const {
        return phaseFrame == o.phaseFrame && pressFrame == o.pressFrame && pressed == o.pressed &&
               moves == o.moves && end.x == o.end.x && end.y == o.end.y;
    }
};

PlayerIkType HandleNearest(Data& data, Vector2 point) {
    PlayerIkType nearest = PlayerIkType::None;
    float best = std::numeric_limits<float>::max();
    for (const Ref<PlayerIkUi>& handle : data.level->player->iKUis()) {
        if (!handle || !IsVisibleLimbHandle(*handle))
            continue;
        float distance = (ScreenOf(engine::RectTransform::Of(handle->gameObject())) - point).magnitude();
        if (distance < best) {
            best = distance;
            nearest = handle->ikType();
        }
    }
    return nearest;
}

Trace Follow(std::uint32_t seed) {
    LevelSession session("Newcomer" + std::to_string(seed), kSecondLevel, false, false);
    NewcomerPoser newcomer;
    newcomer.StartAttempt(0);
    Finger finger;
    Trace trace;
    int frame = 0;
    bool seeded = false;
    session.BeforeEachFrame([&] {
        Data& data = session.data();
        if (!data.level || !data.level->root)
            return;
        // The attempt's draws from here on come from the test's seed.
        if (!seeded)
            GameRandom::Seed(seed);
        seeded = true;
        bool wasDown = finger.down();
        if (!wasDown && trace.pressFrame < 0 && PhaseTakesInput(*data.level))
            trace.nearestToMarker = HandleNearest(data, WeakPointOnScreen(data));
        newcomer.Pose(data, finger);
        if (finger.down() && !wasDown && trace.pressFrame < 0) {
            trace.pressFrame = frame + 1;
            trace.drawn = newcomer.currentTry();
        }
        if (!wasDown || !finger.down())
            return;
        // The k-th move after the press is k frames into the drag.
        ++trace.moves;
        trace.end = finger.at();
        trace.marker = WeakPointOnScreen(data);
        float done = std::min(1.0f, static_cast<float>(trace.moves) * kFrame / trace.drawn.drag);
        Vector2 start = newcomer.pressedAt();
        Vector2 expected = start + (trace.marker + trace.drawn.aimError - start) * done;
        trace.worstOffPath = std::max(trace.worstOffPath, (finger.at() - expected).magnitude());
    });
    for (; frame < 400; ++frame) {
        session.Frame();
        LevelData& level = *session.data().level;
        if (trace.phaseFrame < 0 && level.process.setIk)
            trace.phaseFrame = frame + 1;
        if (trace.pressFrame == frame + 1 && level.pointerDownIkUi)
            trace.pressed = level.pointerDownIkUi->ikType();
        if (trace.pressFrame > 0 && (!PhaseTakesInput(level) || !finger.down()))
            break;
    }
    session.BeforeEachFrame(nullptr);
    return trace;
}

TEST(NewcomerDraws, StayWithinTheirRangesAndMissByFourPercentOfTheWidth) {
    GameRandom::Seed(1);
    constexpr int kTries = 4000;
    constexpr float kWidth = 1080.0f;
    double sum = 0.0, sumSquares = 0.0;
    for (int i = 0; i < kTries; ++i) {
        NewcomerTry drawn = NewcomerPoser::DrawTry(kWidth);
        ASSERT_GE(drawn.reaction, NewcomerPoser::kReactionMin);
        ASSERT_LE(drawn.reaction, NewcomerPoser::kReactionMax);
        ASSERT_GE(drawn.drag, NewcomerPoser::kDragMin);
        ASSERT_LE(drawn.drag, NewcomerPoser::kDragMax);
        sum += drawn.aimError.x + drawn.aimError.y;
        sumSquares += drawn.aimError.x * drawn.aimError.x + drawn.aimError.y * drawn.aimError.y;
    }
    double mean = sum / (2.0 * kTries);
    double sigma = std::sqrt(sumSquares / (2.0 * kTries) - mean * mean);
    EXPECT_NEAR(mean, 0.0, 2.0);
    EXPECT_NEAR(sigma, 0.04 * kWidth, 0.04 * 0.04 * kWidth);
}

TEST(Newcomer, ReactsLateTakesTheHandleNearestTheMarkerAndDragsItEvenlyOntoItsAim) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Trace trace = Follow(seed);
        ASSERT_GT(trace.phaseFrame, 0) << "no posing phase opened";
        ASSERT_GT(trace.pressFrame, 0) << "the newcomer never pressed";
        // The handles are drawn at the end of their frame; the press is taken by a later one.
        float reaction = static_cast<float>(trace.pressFrame - trace.phaseFrame - 1) * kFrame;
        EXPECT_NEAR(reaction, trace.drawn.reaction, kFrame);
        EXPECT_EQ(trace.pressed, trace.nearestToMarker) << "the handle drawn nearest the marker is taken";
        EXPECT_GT(trace.moves, 0);
        EXPECT_LT(trace.worstOffPath, 0.5f) << "the drag goes straight and evenly onto marker + aim error";
    }
}

TEST(Newcomer, ASeedPlaysTheSameRunAgainAndAnotherSeedAnotherOne) {
    Trace first = Follow(11);
    EXPECT_TRUE(first == Follow(11));
    bool anotherDiffers = false;
    for (std::uint32_t seed : {12u, 13u})
        anotherDiffers = anotherDiffers || !(Follow(seed) == first);
    EXPECT_TRUE(anotherDiffers);
}

}  // namespace
