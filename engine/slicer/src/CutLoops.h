#pragma once

#include <utility>
#include <vector>

namespace engine {

// The open rims a cut leaves on one piece, as closed loops of welded vertex ids wound the way the
// cap over them must be wound (each rim edge reversed). The piece's triangle edges with both ends
// on the cutting plane are given, as directed pairs of welded ids; the rims are those without a
// matching reverse edge. Loops that touch at a vertex come out as separate loops, and chains that
// do not close (holes the mesh had before the cut) are dropped.
std::vector<std::vector<int>> FindCutLoops(const std::vector<std::pair<int, int>>& planeEdges);

}  // namespace engine
