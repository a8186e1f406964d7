#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Gives one id to every group of positions closer than a tolerance, so that split copies of a
// vertex (seams, hard edges) and cut points computed twice count as one point of the surface.
class PositionWelder {
public:
    explicit PositionWelder(float tolerance);

    int Weld(Vector3 position);
    Vector3 position(int id) const { return positions_[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(positions_.size()); }

private:
    struct CellKey {
        int64_t x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const;
    };

    CellKey CellOf(Vector3 position) const;
    int FindNear(Vector3 position, CellKey cell) const;

    float tolerance_;
    std::vector<Vector3> positions_;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells_;
};

}  // namespace engine
