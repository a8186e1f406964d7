/*
 * Turns a list of points into a camera-dependent ribbon. WorldPoints supplies the path to both
 * bounds and CollectDraws, which adds width, colour and texture coordinate per point and passes
 * the result to AppendRibbonDraw.
 */
#include "engine/render/LineRenderer.h"

#include "Ribbon.h"

namespace engine {

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    Matrix4x4 toWorld = useWorldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    for (const Vector3& p : positions)
        out.push_back(useWorldSpace ? p : toWorld.MultiplyPoint3x4(p));
    // Closing two points would only retrace their single segment.
    if (loop && out.size() > 2)
        out.push_back(out.front());
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> points;
    WorldPoints(points);
    if (points.empty())
        return Bounds(transform()->position(), Vector3::zero());
    Bounds box(points[0], Vector3::zero());
    for (const Vector3& p : points)
        box.Encapsulate(p);
    // The points alone leave out the ribbon's width.
    box.Expand(std::max(startWidth, endWidth));
    return box;
}

void LineRenderer::CollectDraws(DrawList& list, const ViewInfo& view) {
    WorldPoints(path_);
    static thread_local std::vector<float> along;
    NormalisedLengths(path_, along);
    float totalLength = 0.0f;
    for (size_t i = 1; i < path_.size(); ++i)
        totalLength += Vector3::Distance(path_[i - 1], path_[i]);
    // The lower limit avoids dividing by zero for a line without width.
    float tileWidth = std::max((startWidth + endWidth) * 0.5f, 1e-4f);
    static thread_local std::vector<RibbonPoint> ribbon;
    ribbon.clear();
    for (size_t i = 0; i < path_.size(); ++i) {
        // Halfway along a line of length 10 and mean width 0.5, Stretch gives 0.5 and tiling gives
        // 0.5 * 10 / 0.5 = 10.
        float u = textureMode == LineTextureMode::Stretch ? along[i] : along[i] * totalLength / tileWidth;
        ribbon.push_back({path_[i], Mathf::Lerp(startWidth, endWidth, along[i]),
                          Color::Lerp(startColor, endColor, along[i]), u});
    }
    AppendRibbonDraw(list, ribbon, view, drawMaterial(ShaderKind::Unlit));
}

}  // namespace engine
