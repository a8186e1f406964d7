// The hint arrow's pictures: a pointing hand that drags from a handle to the enemy's weak point, and
// the track it drags along. Both are white with a near-black outline, so the arrow's tint gives
// them their colour and the outline keeps them readable on a light ground.
#include <algorithm>
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/Picture.h"

namespace contentgen {
namespace {

// The hand: an upright pointing finger over a rounded fist, with a thumb and a cuff; lengths in
// pixels of the picture, y down from the top.
constexpr int kHandWidth = 64;
constexpr int kHandHeight = 80;
constexpr float kOutline = 3.0f;

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float DistanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

float DistanceToBox(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float corner) {
    float qx = std::abs(x - cx) - halfWidth + corner, qy = std::abs(y - cy) - halfHeight + corner;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
}

// Signed distance from a pixel to the hand's edge (negative inside).
float HandDistance(float x, float y) {
    float finger = DistanceToSegment(x, y, 25.0f, 11.0f, 25.0f, 42.0f) - 7.5f;
    float fist = DistanceToBox(x, y, 36.0f, 54.0f, 16.0f, 15.0f, 8.0f);
    float thumb = DistanceToSegment(x, y, 21.0f, 56.0f, 12.0f, 45.0f) - 5.5f;
    float cuff = DistanceToBox(x, y, 37.0f, 72.0f, 12.0f, 4.5f, 2.0f);
    return std::min({finger, fist, thumb, cuff});
}

// "Over" compositing of a white fill on a near-black outline, each of its own opacity.
Rgba FillOverOutline(float fill, float outline) {
    outline *= 0.9f;
    float alpha = fill + outline * (1.0f - fill);
    float white = alpha > 0.0f ? fill / alpha : 0.0f;
    std::uint8_t grey = Byte(0.06f + 0.94f * white);
    return Rgba{grey, grey, grey, Byte(alpha)};
}

}  // namespace

std::string HintHandPng() {
    return PngBytes(kHandWidth, kHandHeight, [](float x, float y) {
        float d = HandDistance(x, y);
        float fill = std::clamp(-d + 0.5f, 0.0f, 1.0f);
        float outline = std::clamp(kOutline - d + 0.5f, 0.0f, 1.0f);
        // The folds of the fist: two short dark creases across it.
        for (float creaseY : {50.0f, 59.0f})
            if (DistanceToSegment(x, y, 33.0f, creaseY, 48.0f, creaseY) < 1.0f && d < -2.0f)
                fill = 0.0f;
        return FillOverOutline(fill, outline);
    });
}

std::string HintTrackPng() {
    // A band across the picture's height, the same along its width, so it stretches to any length.
    constexpr int kWidth = 8, kHeight = 32;
    return PngBytes(kWidth, kHeight, [](float, float y) {
        float d = std::abs(y - kHeight / 2.0f);
        float fill = 0.6f * std::clamp(10.0f - d + 0.5f, 0.0f, 1.0f);
        float outline = 0.75f * std::clamp(13.0f - d + 0.5f, 0.0f, 1.0f);
        return FillOverOutline(fill, outline);
    });
}

}  // namespace contentgen
