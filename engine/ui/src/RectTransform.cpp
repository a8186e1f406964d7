/*
 * Works out where a UI element lies on the screen by recursing through its parents. A frame pairs
 * a screen rectangle with the accumulated scale; a root canvas ends the recursion with its own
 * pixel rectangle, and an element whose parent has no RectTransform is placed against the whole
 * screen. Anchored positions and sizes are in the parent's unscaled units, so pixels are divided
 * by the parent's scale on the way in and multiplied back on the way out. Rotation stays out of
 * the frames and is applied only to the corners.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

RectTransform::Frame ScreenFrame() {
    return {Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
            {1, 1}};
}

Vector2 ScaleOf(const Transform* transform) {
    Vector3 scale = transform->localScale();
    return {scale.x, scale.y};
}

// A parent scaled to nothing has no inside; its children collapse onto its pivot.
Vector2 Unscaled(Vector2 pixels, Vector2 scale) {
    return {scale.x != 0.0f ? pixels.x / scale.x : 0.0f, scale.y != 0.0f ? pixels.y / scale.y : 0.0f};
}

// The turn of a transform about the screen's normal, in radians: where its rotation takes the x axis.
float ScreenTurn(const Transform* transform) {
    // A quarter turn about z takes (1, 0) to (0, 1), and atan2(1, 0) gives pi / 2.
    Vector3 x = transform->localRotation() * Vector3::right();
    return std::atan2(x.y, x.x);
}

void TurnAbout(std::array<Vector2, 4>& corners, Vector2 pivot, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    for (Vector2& corner : corners) {
        Vector2 d = corner - pivot;
        corner = pivot + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
}

}  // namespace

// May change the object: a missing component is added rather than reported.
RectTransform* RectTransform::Of(GameObject* object) {
    if (auto* existing = object->GetComponent<RectTransform>())
        return existing;
    return object->AddComponent<RectTransform>();
}

RectTransform::Frame RectTransform::ParentFrame() const {
    Transform* parent = transform()->parent();
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return parentRect ? parentRect->screenFrame() : ScreenFrame();
}

// The pivot in the parent's unscaled pixels, from the parent's bottom-left corner.
Vector2 RectTransform::PivotInParent(const Frame& parent) const {
    Vector2 parentSize = Unscaled(parent.rect.size(), parent.scale);
    Vector2 anchorLow = Vector2::Scale(anchorMin, parentSize);
    Vector2 anchorHigh = Vector2::Scale(anchorMax, parentSize);
    // With a parent 200 wide, anchors at 0.25 and 0.75, a pivot of 0.5 and an offset of 10, x is
    // 50 + 100 * 0.5 + 10 = 110.
    return anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
}

RectTransform::Frame RectTransform::screenFrame() const {
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return {canvas->pixelRect(), ScaleOf(transform()) * canvas->scaleFactor()};
    Frame parent = ParentFrame();
    Vector2 parentSize = Unscaled(parent.rect.size(), parent.scale);
    // sizeDelta is added to the span between the anchors: with equal anchors it is the size
    // itself, while anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180.
    Vector2 size = Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
    Vector2 pivotOnScreen = parent.rect.min() + Vector2::Scale(PivotInParent(parent), parent.scale);
    Vector2 scale = Vector2::Scale(parent.scale, ScaleOf(transform()));
    Vector2 scaledSize = Vector2::Scale(size, scale);
    Vector2 low = pivotOnScreen - Vector2::Scale(scaledSize, pivot);
    return {Rect{low.x, low.y, scaledSize.x, scaledSize.y}, scale};
}

Rect RectTransform::screenRect() const {
    return screenFrame().rect;
}

Vector3 RectTransform::position() const {
    Rect rect = screenRect();
    return {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y, 0.0f};
}

void RectTransform::SetPosition(Vector3 screenPoint) {
    Frame parent = ParentFrame();
    Vector2 wanted = Unscaled(Vector2{screenPoint.x, screenPoint.y} - parent.rect.min(), parent.scale);
    // PivotInParent already includes anchoredPosition, so adding the difference lands exactly on
    // the wanted point. On an axis where the parent's scale is 0 this resets the offset to 0.
    anchoredPosition += wanted - PivotInParent(parent);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    Rect rect = screenRect();
    std::array<Vector2, 4> corners{Vector2{rect.x, rect.y}, Vector2{rect.xMax(), rect.y}, rect.max(),
                                   Vector2{rect.x, rect.yMax()}};
    // Innermost first: each turn carries everything inside the element along about its pivot.
    for (const RectTransform* element = this; element;) {
        // The root canvas's own turn is not applied, as its frame comes straight from its pixel
        // rectangle.
        if (auto* canvas = element->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            break;
        if (float turn = ScreenTurn(element->transform()); turn != 0.0f) {
            // This pivot ignores the turns of outer elements, and so do the corners at this stage,
            // so the two agree.
            Vector3 pivot = element->position();
            TurnAbout(corners, {pivot.x, pivot.y}, turn);
        }
        Transform* parent = element->transform()->parent();
        element = parent ? parent->GetComponent<RectTransform>() : nullptr;
    }
    return corners;
}

}  // namespace engine
