/*
 * Shared checks that tell a scripted player when a posing phase accepts a finger and which handles
 * it may grab.
 */
#include "autoplay/Poser.h"

#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "state/LevelData.h"

bool PhaseTakesInput(const LevelData& level) {
    const LevelProcess& process = level.process;
    return process.setIk && process.ikEnabled && !process.attack && !process.damage && !process.shield;
}

bool IsVisibleLimbHandle(const PlayerIkUi& handle) {
    // A handle that is shown but has no IK transform is rejected too.
    if (!handle.gameObject()->activeInHierarchy() || !handle.ikTransform())
        return false;
    PlayerIkType type = handle.ikType();
    return type == PlayerIkType::LeftHand || type == PlayerIkType::RightHand ||
           type == PlayerIkType::LeftLeg || type == PlayerIkType::RightLeg;
}
