#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// Draws flat sprites from shapes given as signed distances (negative inside, in pixels), each
// edge anti-aliased over one pixel, painted one over another. Coordinates run from the top-left
// corner, y down, in pixels; (0.5, 0.5) is the centre of the first pixel.
class SpritePainter {
public:
    using Shape = std::function<float(engine::Vector2)>;

    SpritePainter(int width, int height);

    // Paints colour (its alpha included) wherever the shape covers a pixel.
    void Fill(const Shape& shape, engine::Color color);
    // Paints a colour whose alpha varies over the picture (gradients).
    void Shade(const std::function<engine::Color(engine::Vector2)>& colorAt);

    int width() const { return width_; }
    int height() const { return height_; }
    // The picture as PNG bytes, the same bytes for the same drawing on every run.
    std::string Png() const;

private:
    void Blend(int x, int y, engine::Color color, float coverage);

    int width_;
    int height_;
    // Premultiplied colour, so that painting over transparent pixels leaves no dark fringe.
    std::vector<engine::Color> pixels_;
};

// Signed distances of the shapes the sprites are built from.
namespace shapes {
using engine::Vector2;
float Circle(Vector2 p, Vector2 centre, float radius);
float RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float radius);
// A band of the given width along a circle, between two angles (degrees, clockwise from +x
// with y down), with square ends.
float Arc(Vector2 p, Vector2 centre, float radius, float width, float fromDegrees, float toDegrees);
// A convex or concave polygon given by its corners in order.
float Polygon(Vector2 p, const std::vector<Vector2>& corners);
// A bar of the given width between two points, with round ends.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float width);
// A star with `points` tips, the first pointing up.
std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner, int points, float turnDegrees = 0);
}  // namespace shapes

}  // namespace contentgen
