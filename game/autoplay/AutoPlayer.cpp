#include "autoplay/AutoPlayer.h"

#include "autoplay/ExpertPoser.h"
#include "autoplay/ReplayNext.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "services/ads/AdService.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {

// The replay is watched this many frames before tapping next.
constexpr int kReplayFrames = 150;

// The scene object the simulated network draws a full-screen ad on.
constexpr const char* kAdViewName = "[MaxSdk] FullScreenAd";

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
    if (CloseAd(*data))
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

// An ad over the game: the close button of the network's view once it is there, or the game's own
// way out, the emergency next button. True while an ad holds the screen.
bool AutoPlayer::CloseAd(Data& data) {
    GameObject* button = nullptr;
    if (engine::sdk::MaxSdk::IsShowingFullScreenAd() && engine::sdk::MaxSdk::IsCloseButtonShown())
        if (engine::Scene* scene = engine::Scene::active())
            for (GameObject* root : scene->GetRootGameObjects())
                if (root->GetName() == kAdViewName)
                    if (Transform* close = root->transform()->Find("CloseButton"))
                        button = close->gameObject();
    if (!button)
        if (auto* system = data.game->system.get())
            if (Pelto::HyperCasual::AdService* ads = system->adService.get())
                if (ads->emergencyNextButton && ads->emergencyNextButton->gameObject()->activeInHierarchy())
                    button = ads->emergencyNextButton->gameObject();
    if (!button) {
        adFrames_ = 0;
        return engine::sdk::MaxSdk::IsShowingFullScreenAd();
    }
    if (adFrames_ == 0)
        finger_.Up();
    Tap(button, adFrames_);
    return true;
}

void AutoPlayer::Tap(GameObject* button, int& frames) {
    constexpr int kNotice = 20;
    Vector2 at = ScreenOf(engine::RectTransform::Of(button));
    int phase = frames++ % 60;
    if (phase == kNotice)
        finger_.Down(at);
    else if (phase == kNotice + 2)
        finger_.Up();
}
