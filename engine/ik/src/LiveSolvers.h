#pragma once

#include <vector>

#include "engine/ik/FullBodyBipedIk.h"

namespace engine::detail {

// Solvers enabled in a running scene, in the order they were enabled.
void AddLiveSolver(FullBodyBipedIk* solver);
void RemoveLiveSolver(FullBodyBipedIk* solver);
std::vector<Ref<FullBodyBipedIk>> LiveSolvers(const Scene& scene);

}  // namespace engine::detail
