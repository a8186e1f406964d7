#pragma once

#include "Engine.h"
#include "autoplay/Poser.h"

// Poses as a practised player: in the first frame of each posing phase it presses the handle whose
// limb lies nearest the target enemy's weak point, drags it onto the weak point's screen position
// in a third of a second and pushes on through. After a failed try of the same level, or a blow
// the shield stopped, it aims at the chest, then the hips, as a player tries another opening, and
// a limb the shield stopped is not taken again in the same attempt while another is left. With `mistake` it
// drags the limb farthest from the enemy away from it instead, so the strike lands.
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
    int blocks_ = 0;  // blows the shield stopped in this attempt
    bool blocked_ = false;
    int held_ = 0;               // the limb being dragged, as its PlayerIkType
    unsigned stoppedLimbs_ = 0;  // bit per PlayerIkType: limbs the shield stopped
    Step step_ = Step::Watch;
    Vector2 goal_;
    Vector2 start_;
    Vector2 push_;
    int framesInStep_ = 0;
};
