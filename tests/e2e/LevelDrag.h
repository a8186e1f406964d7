#pragma once

#include <optional>
#include <string>

#include "LevelSession.h"

// Scripted finger moves on the real level.

// Presses the handle of `limb` and drags it in even steps onto the target enemy's chest, then on
// past it, until `line` is logged. The frames it took, or nullopt.
std::optional<int> DragOntoTarget(LevelSession& session, PlayerIkType limb, const std::string& line,
                                  int maxFrames = 90);
// Waits for the next set-IK phase to open: the frames it took, or nullopt.
std::optional<int> WaitForSetIk(LevelSession& session, int maxFrames = 900);
// A whole blow on the current target: waits for the phase, drags the right hand onto the enemy
// and waits for the attack sequence to end.
bool LandBlow(LevelSession& session);
// Where the screenshots of the level's moments go (SLOWSTRIKE_SHOTS_DIR), or empty for none.
std::string ShotsFolder();
