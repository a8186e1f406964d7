/*
 * Collects UI quads as vertices, indices and per-texture batches, and gives graphics access to
 * their RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UiMesh::AddQuad(const Rect& rect, const Rect& uvRect, Color32 color, const Texture2D* texture) {
    AddQuad({rect.min(), Vector2{rect.xMax(), rect.y}, rect.max(), Vector2{rect.x, rect.yMax()}}, uvRect,
            color, texture);
}

void UiMesh::AddQuad(const std::array<Vector2, 4>& corners, const Rect& uvRect, Color32 color,
                     const Texture2D* texture) {
    // Taken before the corners are added, as the indices count from it: with 4 vertices present
    // the quad uses 4, 5, 6 and 4, 6, 7.
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({corners[0], uvRect.min(), color});
    vertices.push_back({corners[1], {uvRect.xMax(), uvRect.y}, color});
    vertices.push_back({corners[2], uvRect.max(), color});
    vertices.push_back({corners[3], {uvRect.x, uvRect.yMax()}, color});
    // Only neighbouring quads with the same texture share a batch. Textures A, B, A make three
    // batches, because merging the two A quads would change what covers what. A null texture forms
    // batches in the same way.
    if (batches.empty() || batches.back().texture != texture)
        batches.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(first + corner);
    batches.back().indexCount += 6;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

}  // namespace engine
