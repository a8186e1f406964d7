#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// One point of a camera-facing strip.
struct RibbonPoint {
    Vector3 position;
    float width;
    Color color;
    float u;  // texture coordinate along the strip
};

// Appends a strip through the points, turned to face the camera, two vertices per point.
// Returns false (and appends nothing) for fewer than two points.
bool AppendRibbon(DrawList& list, const std::vector<RibbonPoint>& points, const ViewInfo& view);

// Appends the strip as one unlit, transparent draw that neither casts nor receives shadows,
// the way trails and lines are drawn. Nothing for fewer than two points.
void AppendRibbonDraw(DrawList& list, const std::vector<RibbonPoint>& points, const ViewInfo& view,
                      const Material& material);

// Cumulative length along a path, normalised to 0..1 (all 0 for a path without length).
void NormalisedLengths(const std::vector<Vector3>& path, std::vector<float>& out);

}  // namespace engine
