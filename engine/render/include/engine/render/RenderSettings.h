#pragma once

#include "engine/math/Color.h"

namespace engine {

// Scene-wide lighting that is not a light: the ambient term added to every lit surface.
struct RenderSettings {
    static inline Color ambientLight{0.25f, 0.25f, 0.28f, 1.0f};
};

}  // namespace engine
