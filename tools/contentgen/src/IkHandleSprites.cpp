// The fighter's handle pictures: a ring, plain for an idle handle and lit for a held one. Both are
// white so that the handle's tint gives them their colour.
#include <algorithm>
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/Picture.h"

namespace contentgen {
namespace {

constexpr int kSize = 64;

// How much of a pixel lies inside [inner, outer] of the distance from the centre, with a pixel of
// soft edge on both sides.
float Band(float distance, float inner, float outer) {
    float in = std::clamp(distance - inner + 0.5f, 0.0f, 1.0f);
    float out = std::clamp(outer - distance + 0.5f, 0.0f, 1.0f);
    return std::min(in, out);
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// alphaAt(distance from the centre in pixels) gives each pixel's opacity.
template <typename Alpha>
std::string RingPng(Alpha alphaAt) {
    float centre = kSize / 2.0f;
    return PngBytes(kSize, kSize, [&](float x, float y) {
        return Rgba{255, 255, 255, Byte(alphaAt(std::hypot(x - centre, y - centre)))};
    });
}

}  // namespace

std::string IkHandleNormalPng() {
    // A solid ring around a faint disc, so the handle reads as something to grab.
    return RingPng([](float d) { return std::max(Band(d, 20.0f, 27.0f), 0.25f * Band(d, 0.0f, 20.0f)); });
}

std::string IkHandleActivePng() {
    // A thicker ring with a glow outside and a brighter centre: the handle is held.
    return RingPng([](float d) {
        float glow = 0.6f * std::clamp((31.5f - d) / 4.5f, 0.0f, 1.0f);
        return std::max({Band(d, 17.0f, 27.0f), 0.5f * Band(d, 0.0f, 17.0f), glow});
    });
}

}  // namespace contentgen
