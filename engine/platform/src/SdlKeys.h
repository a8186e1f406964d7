#pragma once

#include <SDL.h>

#include "engine/platform/KeyCode.h"

namespace engine {

// The key an SDL key symbol stands for; None for keys the game does not know.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
