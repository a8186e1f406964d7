/*
 * Paints antialiased shapes into a float canvas and encodes it as PNG. The shape functions give a
 * signed distance in pixels, negative inside, which Fill turns into coverage and Blend lays over
 * what is already there, so the order of calls decides what ends up on top. The canvas holds
 * colour premultiplied by alpha until Png divides it out again.
 */
#include "contentgen/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace contentgen {

using engine::Color;
using engine::Vector2;

SpritePainter::SpritePainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color(0, 0, 0, 0)) {}

// Source-over blending: the new colour is weighted by its alpha and the old pixel by what is left.
// White at alpha 0.5 on an empty pixel stores 0.5 in all four channels, and a second coat makes
// 0.75. The caller keeps x and y inside the canvas.
void SpritePainter::Blend(int x, int y, Color color, float coverage) {
    float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    Color& pixel = pixels_[static_cast<size_t>(y) * width_ + x];
    pixel.r = color.r * alpha + pixel.r * (1 - alpha);
    pixel.g = color.g * alpha + pixel.g * (1 - alpha);
    pixel.b = color.b * alpha + pixel.b * (1 - alpha);
    pixel.a = alpha + pixel.a * (1 - alpha);
}

void SpritePainter::Fill(const Shape& shape, Color color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float distance = shape({x + 0.5f, y + 0.5f});
            // The edge fades over one pixel: a distance of -0.5 or less is fully covered, 0 is
            // half covered and 0.5 or more is untouched.
            Blend(x, y, color, std::clamp(0.5f - distance, 0.0f, 1.0f));
        }
}

// Every pixel gets full coverage, so the alpha that colorAt returns alone decides where paint
// lands.
void SpritePainter::Shade(const std::function<Color(Vector2)>& colorAt) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Blend(x, y, colorAt({x + 0.5f, y + 0.5f}), 1.0f);
}

std::string SpritePainter::Png() const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Color& pixel : pixels_) {
        // Back to straight alpha; fully transparent pixels keep white, the tint the UI multiplies.
        float a = pixel.a;
        auto channel = [a](float premultiplied) {
            float straight = a > 0.0f ? premultiplied / a : 1.0f;
            return static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        };
        bytes.push_back(channel(pixel.r));
        bytes.push_back(channel(pixel.g));
        bytes.push_back(channel(pixel.b));
        bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
    }
    std::string png;
    // The encoder takes a plain function pointer, so the lambda cannot capture and reaches the
    // string through context. It appends because the data may come in pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, bytes.data(), width_ * 4))
        throw std::runtime_error("cannot encode a " + std::to_string(width_) + " x " +
                                 std::to_string(height_) + " sprite as PNG");
    return png;
}

namespace shapes {

float Circle(Vector2 p, Vector2 centre, float radius) {
    return (p - centre).magnitude() - radius;
}

// Folds the point into one quadrant and measures from the centre of the corner circle. With half
// size (10, 6) and radius 2, a point 12 to the right has qx 4 and qy -4, so the result is 4 - 2 =
// 2, its distance from the side.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float radius) {
    Vector2 d = p - centre;
    float qx = std::abs(d.x) - (halfSize.x - radius);
    float qy = std::abs(d.y) - (halfSize.y - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Arc(Vector2 p, Vector2 centre, float radius, float width, float fromDegrees, float toDegrees) {
    Vector2 d = p - centre;
    float band = std::abs(d.magnitude() - radius) - width * 0.5f;
    float angle = std::atan2(d.y, d.x) * 180.0f / engine::Mathf::PI;
    // atan2 gives -180 to 180, and one added turn lets a sweep cross 180: for 90 to 270, a point
    // at -135 becomes 225 and is inside. Only one turn is added, so fromDegrees has to lie within
    // that range too.
    if (angle < fromDegrees)
        angle += 360.0f;
    if (angle >= fromDegrees && angle <= toDegrees)
        return band;
    // Outside the sweep: the distance to the nearer square end.
    auto endDistance = [&](float degrees) {
        float radians = degrees * engine::Mathf::PI / 180.0f;
        Vector2 along{std::cos(radians), std::sin(radians)};
        Vector2 across{-along.y, along.x};
        // t is the offset from the ring's middle line along the end's direction, s the offset
        // sideways. Taking the larger of the two, not their hypotenuse, keeps the end square.
        float t = Vector2::Dot(d, along) - radius;
        float s = std::abs(Vector2::Dot(d, across));
        return std::max(std::abs(t) - width * 0.5f, s);
    };
    return std::max(band, std::min(endDistance(fromDegrees), endDistance(toDegrees)));
}

// The nearest edge gives the distance and an even-odd count of edges crossed to the right of the
// point gives the sign. Neighbouring corners must differ, because the squared edge length is a
// divisor.
float Polygon(Vector2 p, const std::vector<Vector2>& corners) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, which closes the outline. With no corners the loop
    // never runs and the result is a huge distance, so nothing is painted.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        Vector2 a = corners[j], b = corners[i];
        Vector2 edge = b - a;
        float t = std::clamp(Vector2::Dot(p - a, edge) / Vector2::Dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, (p - (a + edge * t)).magnitude());
        // A corner level with the point counts for one side only, so a ray through it is not
        // counted twice. Level edges fail the first test, which keeps b.y - a.y from being zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float width) {
    Vector2 edge = b - a;
    // Clamping t to the segment makes points past an end measure to that end, which rounds the
    // caps.
    float t = std::clamp(Vector2::Dot(p - a, edge) / Vector2::Dot(edge, edge), 0.0f, 1.0f);
    return (p - (a + edge * t)).magnitude() - width * 0.5f;
}

std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner, int points, float turnDegrees) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        float radius = i % 2 == 0 ? outer : inner;
        // Outer and inner corners alternate in steps of 180 / points degrees: five points give 36.
        // The start at -90 points up, as y grows down the rows.
        float degrees = -90.0f + turnDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        float radians = degrees * engine::Mathf::PI / 180.0f;
        corners.push_back(centre + Vector2{std::cos(radians), std::sin(radians)} * radius);
    }
    return corners;
}

}  // namespace shapes

}  // namespace contentgen
