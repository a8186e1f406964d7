#pragma once

#include "engine/core/LiveComponents.h"

#include "engine/timeline/PlayableDirector.h"

namespace engine::detail {

// Directors enabled in a running scene, in the order they were enabled.
LiveComponents<PlayableDirector>& LiveDirectors();

}  // namespace engine::detail
