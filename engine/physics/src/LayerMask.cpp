/*
 * Keeps one table of 32 layer names for the whole program. Both lookups answer unknown input with
 * -1 or an empty string, while naming a layer outside the range throws.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> builtIn;
        builtIn[0] = "Default";
        builtIn[1] = "TransparentFX";
        builtIn[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
        builtIn[4] = "Water";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 in the built-in table.
    if (name.empty())
        return -1;
    auto& names = LayerNames();
    // The lowest layer wins when two share a name.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names[static_cast<size_t>(layer)] == name)
            return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("LayerMask::SetLayerName: layer " + std::to_string(layer) +
                                " is not in 0..31");
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
