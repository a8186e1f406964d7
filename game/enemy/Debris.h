#pragma once

#include "Engine.h"

// Marks a piece of a broken mesh that has been made physical, so other code can tell loose
// debris from the level's own bodies.
class Debris : public Behaviour {};
