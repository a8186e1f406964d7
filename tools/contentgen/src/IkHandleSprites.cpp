// The fighter's handle pictures: a ring, plain for an idle handle and thicker for a held one. The
// rings are white, so the handle's tint gives them their colour (white while idle, green while
// held), and their dark outline is darkened by any tint, so it shows on a light ground too.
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

// A white ring and a dark outline on both of its edges, so the handle reads on light and dark
// ground alike. ringAt and outlineAt give each pixel's opacity of the two from its distance to the
// centre in pixels; the ring is drawn over the outline.
template <typename Ring, typename Outline>
std::string RingPng(Ring ringAt, Outline outlineAt) {
    float centre = kSize / 2.0f;
    return PngBytes(kSize, kSize, [&](float x, float y) {
        float d = std::hypot(x - centre, y - centre);
        float ring = std::clamp(ringAt(d), 0.0f, 1.0f);
        float outline = std::clamp(outlineAt(d), 0.0f, 1.0f) * 0.85f;
        // "Over" compositing of a white ring on a near-black outline.
        float alpha = ring + outline * (1.0f - ring);
        float white = alpha > 0.0f ? ring / alpha : 0.0f;
        std::uint8_t grey = Byte(0.08f + 0.92f * white);
        return Rgba{grey, grey, grey, Byte(alpha)};
    });
}

}  // namespace

std::string IkHandleNormalPng() {
    // A solid ring around a faint disc, so the handle reads as something to grab.
    return RingPng([](float d) { return std::max(Band(d, 21.0f, 27.0f), 0.25f * Band(d, 0.0f, 19.0f)); },
                   [](float d) { return std::max(Band(d, 19.0f, 21.0f), Band(d, 27.0f, 29.5f)); });
}

std::string IkHandleActivePng() {
    // A thicker ring with a brighter centre: the handle is held.
    return RingPng([](float d) { return std::max(Band(d, 17.0f, 27.0f), 0.5f * Band(d, 0.0f, 15.0f)); },
                   [](float d) { return std::max(Band(d, 15.0f, 17.0f), Band(d, 27.0f, 29.5f)); });
}

}  // namespace contentgen
