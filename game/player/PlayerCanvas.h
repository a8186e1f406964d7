#pragma once

#include "Engine.h"

// Marks the fighter's handle canvas; nothing in the game reads it.
class PlayerCanvas : public Behaviour {};
