#include "CutLoops.h"

#include <cstddef>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

using Edge = std::pair<int, int>;

// Directed edges without a matching reverse edge, counted with multiplicity.
std::vector<Edge> RimEdges(const std::vector<Edge>& planeEdges) {
    std::map<Edge, int> count;
    for (const Edge& e : planeEdges) {
        if (e.first != e.second)
            ++count[e];
    }
    std::vector<Edge> rim;
    for (const auto& [edge, n] : count) {
        auto reverse = count.find({edge.second, edge.first});
        int unmatched = n - (reverse == count.end() ? 0 : reverse->second);
        for (int i = 0; i < unmatched; ++i)
            rim.push_back(edge);
    }
    return rim;
}

}  // namespace

std::vector<std::vector<int>> FindCutLoops(const std::vector<std::pair<int, int>>& planeEdges) {
    // The cap runs against the rim, so follow every rim edge backwards.
    std::unordered_map<int, std::vector<int>> outgoing;
    std::vector<int> starts;
    for (const Edge& e : RimEdges(planeEdges)) {
        outgoing[e.second].push_back(e.first);
        starts.push_back(e.second);
    }

    std::vector<std::vector<int>> loops;
    for (int start : starts) {
        std::vector<int> path{start};
        std::unordered_map<int, size_t> placeInPath{{start, 0}};
        int current = start;
        while (true) {
            auto& next = outgoing[current];
            if (next.empty())
                break;  // an open chain, or the start's edges are all used
            int to = next.back();
            next.pop_back();
            auto seen = placeInPath.find(to);
            if (seen == placeInPath.end()) {
                placeInPath[to] = path.size();
                path.push_back(to);
                current = to;
                continue;
            }
            // Closed a loop: cut it off the path and carry on from where it closed.
            std::vector<int> loop(path.begin() + static_cast<std::ptrdiff_t>(seen->second), path.end());
            for (size_t i = 1; i < loop.size(); ++i)
                placeInPath.erase(loop[i]);
            path.resize(seen->second + 1);
            current = to;
            if (loop.size() >= 3)
                loops.push_back(std::move(loop));
        }
    }
    return loops;
}

}  // namespace engine
