#pragma once

#include "Engine.h"
#include "autoplay/Poser.h"

// Poses as a practised player: in the first frame of each posing phase it presses the handle whose
// limb lies nearest the target enemy's weak point, drags it onto the weak point's screen position
// in a third of a second and pushes on through. After a failed try of the same level it aims at
// the chest, then the hips, as a player tries another opening. With `mistake` it drags the limb
// farthest from the enemy away from it instead, so the strike lands.
class ExpertPoser : public Poser {
public:
    explicit ExpertPoser(bool mistake = false) : mistake_(mistake) {}

    void StartAttempt(int retries) override;
    void Pose(Data& data, Finger& finger) override;

private:
    enum class Step { Watch, Drag, Hold };

    PlayerIkUi* BestHandle(Data& data, Enemy& enemy) const;
    Vector2 GoalOnScreen(Enemy& enemy, Vector2 from) const;
    Transform* AimBone(Enemy& enemy) const;
    void Release(Finger& finger);

    bool mistake_;
    int retries_ = 0;
    Step step_ = Step::Watch;
    Vector2 goal_;
    Vector2 start_;
    Vector2 push_;
    int framesInStep_ = 0;
};
