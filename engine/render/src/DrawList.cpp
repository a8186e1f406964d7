/*
 * Gathers a frame's draw items, streamed geometry and the box around its shadow casters.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    items.clear();
    vertices.clear();
    indices.clear();
    casterBounds = Bounds();
    hasCasters = false;
}

void DrawList::AddCasterBounds(const Bounds& bounds) {
    if (hasCasters) {
        casterBounds.Encapsulate(bounds);
    } else {
        // The first box replaces the default one, which would otherwise stretch the result.
        casterBounds = bounds;
        hasCasters = true;
    }
}

DrawItem& DrawList::AddStreamed(std::uint32_t firstIndex, const Material* material) {
    DrawItem item;
    item.firstIndex = firstIndex;
    // Append the indices first: starting at 36 with 42 now stored gives 6.
    item.indexCount = static_cast<std::uint32_t>(indices.size()) - firstIndex;
    item.material = material;
    items.push_back(item);
    return items.back();
}

}  // namespace engine
