#pragma once

class Data;
class Enemy;
class Finger;
class PlayerIkUi;
struct LevelData;

// How a scripted player poses the fighter in the posing phases of one level attempt.
class Poser {
public:
    virtual ~Poser() = default;
    // A new attempt begins; `retries` failed tries of the same level came right before it.
    virtual void StartAttempt(int retries) = 0;
    // Once a frame while the level is played (not replayed), before the frame runs.
    virtual void Pose(Data& data, Finger& finger) = 0;
};

// A posing phase is open and takes a finger: no blow, strike or shield sequence is running.
bool PhaseTakesInput(const LevelData& level);
// The visible hand and foot handles of the fighter.
bool IsVisibleLimbHandle(const PlayerIkUi& handle);
