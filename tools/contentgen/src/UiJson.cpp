/*
 * Builds the JSON for UI elements from small parts. The placement helpers give anchors, pivot,
 * size and offset, which Element writes as a RectTransform in front of the components it is
 * handed. Panel and Label each make one such component, while OverlayCanvas makes a whole
 * component array.
 */
#include "contentgen/UiJson.h"

#include "contentgen/CharacterPrefab.h"

namespace contentgen::ui {
namespace {

Json Vec2(float x, float y) {
    return Json::array({Round(x), Round(y)});
}

constexpr int kWrap = 0;
// The whole reference layout fits inside the screen, as the level screens do.
constexpr int kExpand = 1;

}  // namespace

// The anchors span the parent, so the size is a difference from the parent's: an inset of 20 gives
// -40, which is 20 on each side around the centred pivot.
Placement Fill(float insetX, float insetY) {
    return {0, 0, 1, 1, 0.5f, 0.5f, -2 * insetX, -2 * insetY, 0, 0};
}
Placement Centre(float width, float height, float x, float y) {
    return {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, width, height, x, y};
}
// Anchor and pivot share the corner. Callers give below as a positive distance, and it is negated
// because y grows upward.
Placement TopLeft(float width, float height, float in, float below) {
    return {0, 1, 0, 1, 0, 1, width, height, in, -below};
}
// Both distances are negated here: 20 in and 30 below give the position (-20, -30).
Placement TopRight(float width, float height, float in, float below) {
    return {1, 1, 1, 1, 1, 1, width, height, -in, -below};
}

Placement BottomLeft(float width, float height, float in, float above) {
    return {0, 0, 0, 0, 0, 0, width, height, in, above};
}
Placement LeftMiddle(float width, float height, float in) {
    return {0, 0.5f, 0, 0.5f, 0, 0.5f, width, height, in, 0};
}

Json Rgba(float r, float g, float b, float a) {
    return Json::array({Round(r), Round(g), Round(b), Round(a)});
}

// components must be a JSON array, since the rectangle is inserted at its front. The children key
// is written only when there are children.
Json Element(const std::string& name, const Placement& at, Json components, Json children) {
    Json rect = Component("RectTransform", {{"anchorMin", Vec2(at.anchorMinX, at.anchorMinY)},
                                            {"anchorMax", Vec2(at.anchorMaxX, at.anchorMaxY)},
                                            {"pivot", Vec2(at.pivotX, at.pivotY)},
                                            {"sizeDelta", Vec2(at.width, at.height)},
                                            {"anchoredPosition", Vec2(at.x, at.y)}});
    components.insert(components.begin(), rect);
    Json element;
    element["name"] = name;
    element["components"] = std::move(components);
    if (!children.empty())
        element["children"] = std::move(children);
    return element;
}

Json Panel(Json color, bool takesPointer) {
    return Component("Image", {{"color", std::move(color)}, {"raycastTarget", takesPointer}});
}

// largest serves both as the font size and as the upper limit of the best fit, so text starts from
// it and shrinks no further than smallest.
Json Label(const std::string& text, int largest, int smallest, int alignment, Json color) {
    return Component("Text", {{"text", text},
                              {"fontSize", largest},
                              {"alignment", alignment},
                              {"horizontalOverflow", kWrap},
                              {"resizeTextForBestFit", true},
                              {"resizeTextMinSize", smallest},
                              {"resizeTextMaxSize", largest},
                              {"color", std::move(color)}});
}

// The result is an array already, so it can be passed to Element as its components.
Json OverlayCanvas(int sortingOrder) {
    return Json::array({Component("Canvas", {{"sortingOrder", sortingOrder}}),
                        Component("CanvasScaler", {{"referenceResolution", Vec2(1080, 1920)},
                                                   {"screenMatchMode", kExpand}})});
}

}  // namespace contentgen::ui
