#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

namespace engine {

// Numbered things joined pairwise into groups (union-find): two share a group when a chain of
// joins links them; Root names the group.
class JoinedGroups {
public:
    explicit JoinedGroups(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }
    size_t Root(size_t i) {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(size_t a, size_t b) { parent_[Root(a)] = Root(b); }

private:
    std::vector<size_t> parent_;
};

}  // namespace engine
