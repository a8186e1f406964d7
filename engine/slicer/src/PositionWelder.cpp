/*
 * Welds positions through a hash grid whose cells are as wide as the tolerance. A new point is
 * compared with the stored points in its own and the neighbouring cells, and it takes the id of
 * one within reach or is stored with the next free id.
 */
#include "PositionWelder.h"

#include <cmath>

namespace engine {

// The tolerance divides the coordinates in CellOf, so zero, negative and NaN values are replaced.
PositionWelder::PositionWelder(float tolerance) : tolerance_(tolerance > 0.0f ? tolerance : 1e-6f) {}

size_t PositionWelder::CellHash::operator()(const CellKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

PositionWelder::CellKey PositionWelder::CellOf(Vector3 p) const {
    return {static_cast<int64_t>(std::floor(p.x / tolerance_)),
            static_cast<int64_t>(std::floor(p.y / tolerance_)),
            static_cast<int64_t>(std::floor(p.z / tolerance_))};
}

// A point within the tolerance lies in the same cell or one of its 26 neighbours.
int PositionWelder::FindNear(Vector3 p, CellKey cell) const {
    float toleranceSquared = tolerance_ * tolerance_;
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto found = cells_.find({cell.x + dx, cell.y + dy, cell.z + dz});
                if (found == cells_.end())
                    continue;
                for (int id : found->second) {
                    if ((positions_[static_cast<size_t>(id)] - p).sqrMagnitude() <= toleranceSquared)
                        return id;
                }
            }
        }
    }
    return -1;
}

// Points are measured against the group's first position, which never moves. With tolerance 1, x =
// 0, 0.8 and 1.6 in that order give ids 0, 0 and 1; starting from 0.8 would give one id.
int PositionWelder::Weld(Vector3 p) {
    CellKey cell = CellOf(p);
    int id = FindNear(p, cell);
    if (id >= 0)
        return id;
    id = count();
    positions_.push_back(p);
    cells_[cell].push_back(id);
    return id;
}

}  // namespace engine
