#pragma once

#include "Engine.h"

// Marks a camera of a level's play groups ("Cameras/Default", "Cameras/Failed"). Nothing reads
// it; it names the cameras' role in content.
class LevelCamera : public Component {};
