#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a UI element, laid out inside its parent's rectangle. It sits beside the
// object's Transform: the Transform keeps the hierarchy and the scale, this keeps the layout.
// An element whose parents have no RectTransform, or that carries a root Canvas, fills the screen.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    // The pivot's offset from the anchors' reference point, in pixels.
    Vector2 anchoredPosition{0.0f, 0.0f};

    static void DescribeType(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("anchoredPosition", &RectTransform::anchoredPosition);
    }

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);

    // The element's rectangle on screen, after the scales of its transform chain.
    Rect screenRect() const;
    // The pivot's screen point.
    Vector3 position() const;
    // Moves the element so that its pivot lands on the screen point (z is ignored).
    void SetPosition(Vector3 screenPoint);
    // Stretches the element over its whole parent.
    void Stretch();
    // The element's corners on screen (bottom-left, bottom-right, top-right, top-left of its own
    // rectangle), turned on the screen's plane by its transform's rotation about its pivot, and by
    // each parent's about the parent's pivot. Layout itself ignores rotation, as screenRect does.
    std::array<Vector2, 4> screenCorners() const;

    // The rectangle children lay out in, and the scale that maps their pixels to the screen.
    struct Frame {
        Rect rect;
        Vector2 scale{1.0f, 1.0f};
    };
    Frame screenFrame() const;

private:
    Frame ParentFrame() const;
    Vector2 PivotInParent(const Frame& parent) const;
};

}  // namespace engine
