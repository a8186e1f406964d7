#pragma once

#include "Engine.h"
#include "autoplay/Poser.h"

// What a newcomer's try at a pose is made of, drawn afresh for every try.
struct NewcomerTry {
    float reaction = 0.0f;  // real seconds from the handles appearing to the press
    float drag = 0.0f;      // real seconds the drag onto the marker takes
    Vector2 aimError;       // pixels the thumb ends off the marker
};

// Poses as someone who has never played: once the handles appear it takes a moment to react,
// picks the handle drawn nearest the weak-point marker, drags it onto the marker (missing it by a
// little, as a thumb does) and holds. When the pose comes to nothing, or a shield lets it go, it
// lifts the finger and tries again. Every draw comes from the game's own seeded randomness
// (GameRandom), so a run with the same seed plays the same again.
class NewcomerPoser : public Poser {
public:
    // Real seconds from the handles appearing to the press.
    static constexpr float kReactionMin = 0.45f, kReactionMax = 0.80f;
    // Real seconds the drag onto the marker takes.
    static constexpr float kDragMin = 0.25f, kDragMax = 0.45f;
    // The aim error's standard deviation on each screen axis, as a share of the screen's width.
    static constexpr float kAimErrorShare = 0.04f;
    // Real seconds a pose that has done nothing is held before the finger lifts to try again.
    static constexpr float kPatience = 1.0f;

    // One try's draws, in a fixed order, from the game's randomness.
    static NewcomerTry DrawTry(float screenWidth);
    // The try under way (or the last one).
    const NewcomerTry& currentTry() const { return try_; }
    // Where the thumb was pressed down for it.
    Vector2 pressedAt() const { return start_; }

    void StartAttempt(int retries) override;
    void Pose(Data& data, Finger& finger) override;

private:
    enum class Step { Watch, React, Drag, Hold };

    void Press(Data& data, Finger& finger);
    Vector2 Aim(Data& data) const;
    void Lift(Finger& finger);

    Step step_ = Step::Watch;
    float clock_ = 0.0f;  // real seconds in this step
    NewcomerTry try_;
    Vector2 start_;
};

// The marker's screen point of the target enemy's weak point; without a marker, the enemy's chest.
Vector2 WeakPointOnScreen(Data& data);
