#pragma once

#include <optional>

#include "Engine.h"

class Data;

// Where the replay screen's next button is drawn, while it is shown.
std::optional<Vector2> ReplayNextOnScreen(Data& data);
