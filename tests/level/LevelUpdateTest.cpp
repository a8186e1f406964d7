// The update's helpers: time scale and physics step, the permissions, and the sequence runner.
#include <functional>

#include "LevelFixture.h"
#include "level/LevelUtil.h"
#include "state/ManualCoroutine.h"

namespace {

class LevelUpdate : public LevelTest {};

// The fixed step shrinks with the time scale, so step divided by scale stays 0.02 s: fifty steps
// per second of unscaled time at any speed. At scale 0.015 the step is 0.0003 s of scaled time.
TEST_F(LevelUpdate, PhysicsKeepsFiftyStepsPerSecondOfGameTime) {
    for (float scale : {1.0f, 0.015f, 1.0f / 1200.0f}) {
        level().timeScale = scale;
        LevelUtil::SetTimeScale(*data);
        EXPECT_FLOAT_EQ(Time::timeScale, scale);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, scale * 0.02f);
    }
    // The loop ends on its smallest scale, whose step is still in force here: 0.02 / 1200 is about
    // 0.0000167.
    EXPECT_NEAR(Time::fixedDeltaTime, 0.0000167f, 1e-7f);
}

struct PermissionCase {
    const char* name;
    // The five inputs come first and the two expected answers after them. The rows fill these
    // bools by position, so reordering the fields would change every case without a compile error.
    bool setIk, attack, damage, shield, replay;
    bool setIkEnabled;
    bool clearEnabled;
};

class LevelPermissions : public LevelUpdate, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(LevelPermissions, OpenPhasesAndTheClearOnlyWhenNothingBlocks) {
    const PermissionCase& c = GetParam();
    level().process.setIk = c.setIk;
    level().process.attack = c.attack;
    level().process.damage = c.damage;
    level().process.shield = c.shield;
    level().replay = c.replay;
    EXPECT_EQ(LevelUtil::SetIkEnabled(*data), c.setIkEnabled);
    EXPECT_EQ(LevelUtil::ClearLevelEnabled(*data), c.clearEnabled);
}

// Damage and replay each block both permissions, while posing or attacking blocks only a new pose
// and a shield blocks neither. The attacking row also sets setIk, so it does not show what attack
// does alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPermissions,
    ::testing::Values(PermissionCase{"Watching", false, false, false, false, false, true, true},
                      PermissionCase{"Posing", true, false, false, false, false, false, true},
                      PermissionCase{"Attacking", true, true, false, false, false, false, true},
                      PermissionCase{"ShieldAlone", false, false, false, true, false, true, true},
                      PermissionCase{"Damaged", false, false, true, false, false, false, false},
                      PermissionCase{"Replaying", false, false, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

TEST_F(LevelUpdate, EndAttackReturnsToWatching) {
    LevelProcess& process = level().process;
    process.setIk = process.attack = process.damageEnabled = process.ikEnabled = true;
    LevelUtil::EndAttack(*data);
    EXPECT_FALSE(process.setIk || process.attack || process.damageEnabled);
    EXPECT_TRUE(process.ikEnabled) << "only the attack's own flags";
}

// A sequence that notes each of its steps and waits a frame after each, `steps` times.
Routine CoCount(std::vector<std::string>& log, std::string name, int steps,
                std::function<void()> onSecondStep = nullptr) {
    // The frame keeps its own copies of name and callback but only a reference to log, which must
    // outlive the last resume. The final note is followed by a yield, so one more resume, which
    // notes nothing, is needed to finish; with zero steps it ends without a note.
    for (int i = 0; i < steps; ++i) {
        log.push_back(name);
        if (i == 1 && onSecondStep)
            onSecondStep();
        co_yield nullptr;
    }
}

// Starting a sequence already runs it to its first yield, and the pass that follows resumes it
// again: one note plus one makes two, then one more for each later pass.
TEST_F(LevelUpdate, ANewSequenceTakesTwoStepsInItsFirstFrame) {
    std::vector<std::string> log;
    LevelUtil::StartCoroutine(*data, CoCount(log, "a", 5));
    LevelUtil::RunCoroutine(*data);
    EXPECT_EQ(log.size(), 2u);
    LevelUtil::RunCoroutine(*data);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LevelUpdate, FinishedSequencesLeaveTheListAndLaterOnesRunInTheSamePass) {
    std::vector<std::string> log;
    LevelUtil::StartCoroutine(*data, CoCount(log, "done", 0));
    EXPECT_EQ(level().coroutines.size(), 1u) << "appended even though it already finished";
    // The callback appends to the list while RunCoroutine is walking it, so the runner has to cope
    // with the list growing in mid-pass.
    LevelUtil::StartCoroutine(
        *data, CoCount(log, "a", 3, [&] { LevelUtil::StartCoroutine(*data, CoCount(log, "started", 3)); }));
    LevelUtil::StartCoroutine(*data, CoCount(log, "b", 1));
    // Drops the notes "a" and "b" made on being started, leaving only what the pass itself adds.
    log.clear();
    LevelUtil::RunCoroutine(*data);
    // "a" starts a new sequence on its second step: it runs twice at once (wrapped, then in
    // this pass, which reaches it after "b" has finished without a further note).
    EXPECT_EQ(log, (std::vector<std::string>{"a", "started", "started"}));
    ASSERT_EQ(level().coroutines.size(), 2u) << "the finished ones are gone";
    log.clear();
    LevelUtil::RunCoroutine(*data);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "started"}));
}

TEST_F(LevelUpdate, TheSlowDownRunsAfterTheSequencesAndIsDroppedWhenDone) {
    std::vector<std::string> log;
    LevelUtil::StartCoroutine(*data, CoCount(log, "sequence", 9));
    // The slow-down has its own slot outside the coroutine list. Its first note falls before the
    // clear, its second in the first pass, and the second pass only finishes it, which is when the
    // slot is emptied.
    level().enemyStopCoroutine = std::make_shared<ManualCoroutine>(CoCount(log, "slow", 2), true);
    log.clear();
    LevelUtil::RunCoroutine(*data);
    EXPECT_EQ(log, (std::vector<std::string>{"sequence", "slow"}));
    EXPECT_TRUE(level().enemyStopCoroutine);
    LevelUtil::RunCoroutine(*data);
    EXPECT_FALSE(level().enemyStopCoroutine) << "its routine has finished";
}

}  // namespace
