/*
 * Turns a list of points into a flat strip facing the camera. AppendRibbon finds a direction and a
 * sideways vector for each point, emits a left and a right vertex, then joins neighbouring pairs
 * with two triangles. AppendRibbonDraw wraps that geometry in a draw item, and NormalisedLengths
 * supplies distances along a path.
 */
#include "Ribbon.h"

namespace engine {
namespace {

// Inner points use the line between both neighbours, end points the one segment they have.
// Coincident neighbours give no direction, so the x axis stands in.
Vector3 Tangent(const std::vector<RibbonPoint>& points, size_t i) {
    size_t before = i > 0 ? i - 1 : i;
    size_t after = i + 1 < points.size() ? i + 1 : i;
    Vector3 tangent = (points[after].position - points[before].position).normalized();
    return tangent == Vector3::zero() ? Vector3::right() : tangent;
}

Vector3 SideOf(Vector3 tangent, Vector3 toCamera) {
    // The cross product vanishes when the strip points straight at the camera. World up is tried
    // next, and that fails too for a vertical strip, which leaves the x axis.
    Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
    if (side == Vector3::zero())
        side = Vector3::Cross(tangent, Vector3::up()).normalized();
    if (side == Vector3::zero())
        side = Vector3::right();
    return side;
}

}  // namespace

bool AppendRibbon(DrawList& list, const std::vector<RibbonPoint>& points, const ViewInfo& view) {
    if (points.size() < 2)
        return false;
    std::uint32_t base = list.BeginStreamed();
    for (size_t i = 0; i < points.size(); ++i) {
        const RibbonPoint& point = points[i];
        Vector3 toCamera = (view.cameraPosition - point.position).normalized();
        Vector3 side = SideOf(Tangent(points, i), toCamera) * (point.width * 0.5f);
        RenderVertex left{point.position - side, toCamera, {point.u, 0.0f}, point.color};
        RenderVertex right{point.position + side, toCamera, {point.u, 1.0f}, point.color};
        list.vertices.push_back(left);
        list.vertices.push_back(right);
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        std::uint32_t a = base + i * 2;
        // With base 10 and i = 1, a is 12, giving triangles 12, 13, 15 and 12, 15, 14.
        list.indices.insert(list.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return true;
}

// Segments of length 1 and 3 give running totals 0, 1, 4 and results 0, 0.25, 1.
void NormalisedLengths(const std::vector<Vector3>& path, std::vector<float>& out) {
    out.assign(path.size(), 0.0f);
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        total += Vector3::Distance(path[i - 1], path[i]);
        out[i] = total;
    }
    if (total > 0.0f)
        for (float& length : out)
            length /= total;
}

void AppendRibbonDraw(DrawList& list, const std::vector<RibbonPoint>& points, const ViewInfo& view,
                      const Material& material) {
    // Must be read before AppendRibbon adds indices, since it marks where this draw begins.
    std::uint32_t firstIndex = static_cast<std::uint32_t>(list.indices.size());
    if (!AppendRibbon(list, points, view))
        return;
    DrawItem& item = list.AddStreamed(firstIndex, &material);
    item.lit = false;
    item.transparent = true;
    item.castShadows = false;
    item.receiveShadows = false;
}

}  // namespace engine
