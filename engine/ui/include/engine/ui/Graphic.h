#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class Texture2D;

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;
    Color32 color;
};

// One draw of consecutive indices with one texture (none: plain colour).
struct UiBatch {
    const Texture2D* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The triangles of a frame's canvases, batched by texture in drawing order.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear();
    // Adds a rectangle with texture coordinates uvRect (x, y, width, height).
    void AddQuad(const Rect& rect, const Rect& uvRect, Color32 color, const Texture2D* texture);
    // The same with the corners given (bottom-left, bottom-right, top-right, top-left), for a turned
    // element.
    void AddQuad(const std::array<Vector2, 4>& corners, const Rect& uvRect, Color32 color,
                 const Texture2D* texture);
};

// Something a canvas draws and the pointer can hit: a rectangle with a colour.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether the pointer can hit it; a graphic that is not a target lets the pointer through.
    bool raycastTarget = true;

    static void DescribeType(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    RectTransform* rectTransform() const;
    // Adds the graphic's triangles in screen pixels.
    virtual void Populate(UiMesh& mesh) = 0;

protected:
    void Awake() override;
};

}  // namespace engine
