#pragma once

#include <memory>

#include "LandingRun.h"

// The ragdoll scene (RagdollScene.h) in our physics world, stepped as the game steps it.
std::unique_ptr<LandingScene> MakeOurLanding(int ragdolls);

// The same scene in plain Bullet: its standard constraint ragdoll (a cone-twist joint per bone,
// ten solver iterations) stepped by stepSimulation in fixed sub-steps of 1/hz seconds.
std::unique_ptr<LandingScene> MakeBulletLanding(int ragdolls, int hz);
