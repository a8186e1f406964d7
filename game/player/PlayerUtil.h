#pragma once

#include "Engine.h"

// Marks the fighter's helpers object; nothing in the game reads it.
class PlayerUtil : public Behaviour {};
