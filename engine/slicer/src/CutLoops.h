#pragma once

#include <array>
#include <vector>

namespace engine {

// The open rims a cut leaves on one piece, as closed loops of welded vertex ids wound the way the
// cap over them must be wound (each rim edge reversed). Only edges with both ends on the cutting
// plane count: holes the mesh had before the cut stay open. Loops that touch at a vertex come out
// as separate loops, and chains that do not close are dropped.
std::vector<std::vector<int>> FindCutLoops(const std::vector<std::array<int, 3>>& triangles,
                                           const std::vector<bool>& onPlane);

}  // namespace engine
