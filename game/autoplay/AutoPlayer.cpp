#include "autoplay/AutoPlayer.h"

#include "autoplay/ExpertPoser.h"
#include "autoplay/ReplayNext.h"
#include "level/Level.h"
#include "state/Data.h"

namespace {

// The replay is watched this many frames before tapping next.
constexpr int kReplayFrames = 150;

}  // namespace

AutoPlayer::AutoPlayer(int attempts, std::unique_ptr<Poser> poser, Report report)
    : wanted_(attempts), poser_(std::move(poser)), report_(std::move(report)) {}

AutoPlayer::AutoPlayer(int attempts, bool mistake, Report report)
    : AutoPlayer(attempts, std::make_unique<ExpertPoser>(mistake), std::move(report)) {}

void AutoPlayer::Feed(Data* data) {
    if (!data || !data->level || !data->game)
        return;
    NoteAttempts(*data);
    if (finished())
        return;
    LevelData& level = *data->level;
    if (level.replay) {
        replaySeen_ = true;
        TapReplayNext(*data);
        return;
    }
    replayFrames_ = 0;
    poser_->Pose(*data, finger_);
}

// A fresh LevelData means the attempt before it has ended: report how.
void AutoPlayer::NoteAttempts(Data& data) {
    // The record made before the first level holds no attempt: wait for one with its level built.
    if (data.level == watched_ || !data.level->root)
        return;
    if (watched_) {
        ++ended_;
        Attempt attempt;
        attempt.level = watched_->name;
        attempt.cleared = watched_->cleared;
        attempt.failed = !watched_->cleared;
        attempt.replayShown = replaySeen_;
        attempt.attempts = ended_;
        attempt.gameTime = Time::time - attemptStart_;
        attempt.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        (attempt.cleared ? cleared_ : failed_)++;
        bool sameLevelAgain = !attempt.cleared;
        retries_ = sameLevelAgain ? retries_ + 1 : 0;
        if (report_)
            report_(attempt);
    }
    watched_ = data.level;
    replaySeen_ = false;
    attemptStart_ = Time::time;
    wallStart_ = std::chrono::steady_clock::now();
    finger_.Up();
    poser_->StartAttempt(retries_);
}

void AutoPlayer::TapReplayNext(Data& data) {
    // A pose held when the level ended is let go; the tap on next is the finger's next touch.
    if (replayFrames_ < kReplayFrames)
        finger_.Up();
    std::optional<Vector2> next = ReplayNextOnScreen(data);
    if (!next)
        return;
    ++replayFrames_;
    if (replayFrames_ == kReplayFrames)
        finger_.Down(*next);
    else if (replayFrames_ == kReplayFrames + 2)
        finger_.Up();
}
