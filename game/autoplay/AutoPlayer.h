#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Engine.h"

class Data;
class Enemy;
class PlayerIkUi;
struct LevelData;

// Plays the game as a person would, through the pointer path a finger uses: in each posing phase
// it picks the handle whose limb lies nearest the target enemy's weak point, presses it where it is
// drawn and drags it onto the weak point's screen position; on the replay screen it waits a moment
// and taps next. An ad that stays up is closed as a player closes it: its close button once shown,
// else the game's emergency next button. With `mistake` it drags the limb away from the enemy instead, so the strike lands.
//
// Fed once a frame before the frame runs. Counts the level attempts that end and reports each.
class AutoPlayer {
public:
    struct Attempt {
        std::string level;
        bool cleared = false;
        bool failed = false;
        bool replayShown = false;
        int attempts = 0;       // attempts ended so far, this one included
        float gameTime = 0.0f;  // scaled seconds the attempt took
        double wallSeconds = 0.0;
    };
    using Report = std::function<void(const Attempt&)>;

    AutoPlayer(int attempts, bool mistake, Report report);

    // Sends this frame's pointer events.
    void Feed(Data* data);
    // True once the asked-for number of attempts has ended.
    bool finished() const { return ended_ >= wanted_; }
    int cleared() const { return cleared_; }
    int failed() const { return failed_; }
    int ended() const { return ended_; }

private:
    enum class Step { Watch, Drag, Hold };

    void NoteAttempts(Data& data);
    void Pose(Data& data);
    void TapReplayNext(Data& data);
    bool CloseAd(Data& data);
    void Tap(GameObject* button, int& frames);
    PlayerIkUi* BestHandle(Data& data, Enemy& enemy) const;
    Vector2 GoalOnScreen(Data& data, Enemy& enemy, Vector2 from) const;
    Transform* AimBone(Enemy& enemy) const;
    void Release();

    int wanted_;
    bool mistake_;
    Report report_;
    std::shared_ptr<LevelData> watched_;
    float attemptStart_ = 0.0f;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    int ended_ = 0;
    int cleared_ = 0;
    int failed_ = 0;
    int retries_ = 0;  // failed tries of the level now played

    Step step_ = Step::Watch;
    Vector2 pointer_;
    Vector2 goal_;
    Vector2 start_;
    Vector2 push_;
    int framesInStep_ = 0;
    int replayFrames_ = 0;
    int adFrames_ = 0;  // frames since the ad's close button (or the emergency next button) showed
    bool replaySeen_ = false;
    bool pointerHeld_ = false;
};
