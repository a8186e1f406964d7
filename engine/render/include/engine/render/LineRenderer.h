#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class LineTextureMode {
    Stretch,  // the texture spans the whole line once
    Tile,     // the texture repeats every line width along the line
};

// A camera-facing strip through a list of points. Width and colour run from the start values
// at the first point to the end values at the last.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    static void DescribeType(TypeBuilder<LineRenderer>& t) {
        t.Field("positions", &LineRenderer::positions)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("loop", &LineRenderer::loop)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("textureMode", &LineRenderer::textureMode);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    Vector3 GetPosition(int index) const { return positions.at(static_cast<size_t>(index)); }
    void SetPosition(int index, Vector3 position) { positions.at(static_cast<size_t>(index)) = position; }
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    Bounds bounds() const override;
    void CollectDraws(DrawList& list, const ViewInfo& view) override;

private:
    void WorldPoints(std::vector<Vector3>& out) const;
    std::vector<Vector3> path_;
};

}  // namespace engine
