#pragma once

#include <string>

namespace engine {

// A set of layers as a bit mask (bit n stands for layer n), with the layer names of the project.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;
    // Every layer but "Ignore Raycast": what a ray cast sees unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr int Of(int layer) { return layer >= 0 && layer < kLayerCount ? 1 << layer : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }

    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // Empty for a layer without a name.
    static std::string LayerToName(int layer);
    // Names a layer (project set-up); throws std::out_of_range for a layer outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
