// A player who holds a limb in a posing phase and does not let go: the slow motion runs on for
// half an hour of frames while nothing in the level moves, and the recorders must not grow.
#include <gtest/gtest.h>

#include <cstdio>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "level/Level.h"
#include "player/Player.h"
#include "replay/LevelRecorder.h"
#include "replay/TransformRecorder.h"
#include "state/Data.h"

namespace {

struct Recorded {
    size_t samples = 0;  // transform samples of every recorder of the level
    size_t frames = 0;   // the level recorder's frames
    size_t bytes = 0;    // what the lists hold
};

Recorded Count(LevelSession& session) {
    Recorded counted;
    LevelData& level = *session.data().level;
    for (TransformRecorder* recorder : level.root->GetComponentsInChildren<TransformRecorder>(true))
        counted.samples += recorder->times().size();
    counted.bytes = counted.samples * (sizeof(float) + sizeof(Vector3) + sizeof(Quaternion));
    if (level.levelRecorder) {
        counted.frames = level.levelRecorder->times().size();
        counted.bytes += counted.frames * (2 * sizeof(float) + sizeof(std::shared_ptr<AttackData>));
    }
    return counted;
}

TEST(Recording, HeldPhaseMemoryStaysFlatForHalfAnHour) {
    LevelSession session("HeldPhaseMemory", "", false, /*render=*/false);
    ASSERT_TRUE(WaitForSetIk(session));
    session.PointerDown(session.HandleScreen(PlayerIkType::RightHand));
    session.RunUntil([] { return false; }, 600);  // ten seconds in: the fighter has settled
    ASSERT_TRUE(session.data().level->pointerDown);
    Recorded early = Count(session);

    constexpr int kHalfAnHour = 30 * 60 * 60;
    session.RunUntil([] { return false; }, kHalfAnHour - 600);
    Recorded late = Count(session);
    std::printf(
        "held phase: %zu samples and %zu frames (%zu KiB) after 10 s, %zu and %zu (%zu KiB) after 30 min\n",
        early.samples, early.frames, early.bytes / 1024, late.samples, late.frames, late.bytes / 1024);
    EXPECT_TRUE(session.data().level->pointerDown) << "the phase was held all along";
    EXPECT_FALSE(session.data().level->failed);
    // The half hour is 1.5 s of game time, kept at a sample every 1/480 s: some 700 samples per
    // recorder. Appending every frame, it was 108,000 per recorder, over 200 MB.
    EXPECT_LE(late.bytes, early.bytes + 4 * 1024 * 1024) << "the recording grew with the frames held";
    EXPECT_TRUE(session.exceptions().empty());
}

}  // namespace
