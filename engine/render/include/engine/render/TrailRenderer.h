#pragma once

#include <deque>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon left behind a moving object: while emitting, the object's position is recorded
// whenever it has moved minVertexDistance from the last point, and each point disappears
// `time` seconds (scaled) after it was recorded. Width and colour run from the start values
// at the object to the end values at the far end of the ribbon.
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool emitting = true;

    static void DescribeType(TypeBuilder<TrailRenderer>& t) {
        t.Field("time", &TrailRenderer::time)
            .Within(0.0, kMaxContentSeconds)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("startWidth", &TrailRenderer::startWidth)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("startColor", &TrailRenderer::startColor)
            .Field("endColor", &TrailRenderer::endColor)
            .Field("emitting", &TrailRenderer::emitting);
    }

    // Forgets every recorded point.
    void Clear() { points_.clear(); }
    // Recorded points, oldest first (the live point at the object is not among them).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

    // Records and expires points for the frame at game time `now` (the render system calls it).
    void Sample(float now);

    Bounds bounds() const override;
    void CollectDraws(DrawList& list, const ViewInfo& view) override;

private:
    struct Point {
        Vector3 position;
        float time;
    };
    std::deque<Point> points_;
    std::vector<Vector3> path_;
};

}  // namespace engine
