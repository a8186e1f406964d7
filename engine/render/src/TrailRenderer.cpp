/*
 * Keeps a short history of where an object has been and draws it as a ribbon. Sample drops expired
 * points from the front of points_ and adds new ones at the back; bounds and CollectDraws only
 * read that history, so they show the state left by the latest Sample.
 */
#include "engine/render/TrailRenderer.h"

#include "Ribbon.h"

namespace engine {

void TrailRenderer::Sample(float now) {
    // Points are stored in sampling order, so the oldest is in front and the loop can stop at the
    // first one still young enough. This relies on now not running backwards.
    while (!points_.empty() && now - points_.front().time > time)
        points_.pop_front();
    if (!emitting)
        return;
    Vector3 here = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds box(transform()->position(), Vector3::zero());
    for (const Point& point : points_)
        box.Encapsulate(point.position);
    box.Expand(std::max(startWidth, endWidth));
    return box;
}

void TrailRenderer::CollectDraws(DrawList& list, const ViewInfo& view) {
    // Head first: the object itself while emitting, then the recorded points, newest first.
    path_.clear();
    if (emitting)
        path_.push_back(transform()->position());
    // Right after Sample records a point, it can equal the head position; skipping equal
    // neighbours avoids zero-length segments.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (path_.empty() || path_.back() != it->position)
            path_.push_back(it->position);
    static thread_local std::vector<float> along;
    NormalisedLengths(path_, along);
    static thread_local std::vector<RibbonPoint> ribbon;
    ribbon.clear();
    for (size_t i = 0; i < path_.size(); ++i)
        ribbon.push_back({path_[i], Mathf::Lerp(startWidth, endWidth, along[i]),
                          Color::Lerp(startColor, endColor, along[i]), along[i]});
    AppendRibbonDraw(list, ribbon, view, drawMaterial(ShaderKind::Unlit));
}

}  // namespace engine
