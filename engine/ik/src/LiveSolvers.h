#pragma once

#include "engine/core/LiveComponents.h"

#include "engine/ik/FullBodyBipedIk.h"

namespace engine::detail {

// Solvers enabled in a running scene, in the order they were enabled.
LiveComponents<FullBodyBipedIk>& LiveSolvers();

}  // namespace engine::detail
