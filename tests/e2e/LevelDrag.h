#pragma once

#include <functional>
#include <optional>
#include <string>

#include "LevelSession.h"

// Scripted finger moves on the real level.

// Presses the handle of `limb` and drags it in even steps onto the world point `target` (and on
// past it), until `line` is logged. The frames it took, or nullopt.
std::optional<int> DragOnto(LevelSession& session, PlayerIkType limb, Vector3 target, const std::string& line,
                            int maxFrames = 90);
// The same onto the target enemy's chest.
std::optional<int> DragOntoTarget(LevelSession& session, PlayerIkType limb, const std::string& line,
                                  int maxFrames = 90);
// Waits for the next set-IK phase to open: the frames it took, or nullopt.
std::optional<int> WaitForSetIk(LevelSession& session, int maxFrames = 900);
// A whole blow on the next target: waits for its phase, drags `limb` onto the point `aim` picks
// on the enemy, lifts the finger and waits for the attack sequence to end.
using Aim = std::function<Vector3(LevelSession&, Enemy&)>;
bool LandBlow(LevelSession& session, PlayerIkType limb = PlayerIkType::RightHand, const Aim& aim = nullptr);
// The enemy's hips, below a raised shield, for a kick.
Vector3 HipsOf(LevelSession& session, Enemy& enemy);
// Where the screenshots of the level's moments go (SLOWSTRIKE_SHOTS_DIR), or empty for none.
std::string ShotsFolder();
// Whether a session that draws only for those pictures should draw: without a shots folder its
// frames are logic only, which is the same game at a small part of the cost.
bool ShotsWanted();
