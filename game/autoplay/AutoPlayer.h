#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Engine.h"
#include "autoplay/Finger.h"
#include "autoplay/Poser.h"

class Data;
struct LevelData;

// Plays the game as a person would, through the pointer path a finger uses: its poser poses the
// fighter in each posing phase (ExpertPoser, NewcomerPoser); on the replay screen it waits a moment
// and taps next. An ad that stays up is closed as a player closes it: its close button once shown,
// else the game's emergency next button.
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

    AutoPlayer(int attempts, std::unique_ptr<Poser> poser, Report report);
    // The practised player; with `mistake` it drags limbs away from the enemy, so the strike lands.
    AutoPlayer(int attempts, bool mistake, Report report);

    // Sends this frame's pointer events.
    void Feed(Data* data);
    // True once the asked-for number of attempts has ended.
    bool finished() const { return ended_ >= wanted_; }
    int cleared() const { return cleared_; }
    int failed() const { return failed_; }
    int ended() const { return ended_; }

private:
    void NoteAttempts(Data& data);
    void TapReplayNext(Data& data);
    bool CloseAd(Data& data);
    void Tap(GameObject* button, int& frames);

    int wanted_;
    std::unique_ptr<Poser> poser_;
    Report report_;
    Finger finger_;
    std::shared_ptr<LevelData> watched_;
    float attemptStart_ = 0.0f;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    int ended_ = 0;
    int cleared_ = 0;
    int failed_ = 0;
    int retries_ = 0;  // failed tries of the level now played
    int replayFrames_ = 0;
    int adFrames_ = 0;  // frames since the ad's close button (or the emergency next button) showed
    bool replaySeen_ = false;
};
