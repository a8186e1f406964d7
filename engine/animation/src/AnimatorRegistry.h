#pragma once

#include "engine/core/LiveComponents.h"

#include "engine/animation/Animator.h"

namespace engine::detail {

// Animators that are enabled in a running scene, in the order they were enabled.
LiveComponents<Animator>& LiveAnimators();

}  // namespace engine::detail
