#pragma once

#include <string>

#include "contentgen/JsonText.h"

// Pieces of UI objects as the engine's UI components read them (the development tools' canvases).
namespace contentgen::ui {

// Text anchors as the engine numbers them.
constexpr int kUpperLeft = 0;
constexpr int kUpperCenter = 1;
constexpr int kMiddleLeft = 3;
constexpr int kMiddleCenter = 4;

// Where an element hangs in its parent: anchors, pivot, size over the anchors' span and the
// pivot's offset from them.
struct Placement {
    float anchorMinX, anchorMinY, anchorMaxX, anchorMaxY;
    float pivotX, pivotY;
    float width, height;
    float x, y;
};
Placement Fill(float insetX = 0, float insetY = 0);
Placement Centre(float width, float height, float x = 0, float y = 0);
Placement TopLeft(float width, float height, float in, float below);
Placement TopRight(float width, float height, float in, float below);
Placement BottomLeft(float width, float height, float in, float above);
Placement LeftMiddle(float width, float height, float in);

Json Rgba(float r, float g, float b, float a);
// An object with a RectTransform first, then the given components and children.
Json Element(const std::string& name, const Placement& at, Json components = Json::array(),
             Json children = Json::array());
// A plain coloured rectangle; it takes the pointer only when asked to.
Json Panel(Json color, bool takesPointer = false);
// A label that shrinks between its largest and smallest size to fit its rectangle.
Json Label(const std::string& text, int largest, int smallest, int alignment, Json color);
// The components of a root canvas laid out for 1080 x 1920 and fitted whole into the screen.
Json OverlayCanvas(int sortingOrder);

}  // namespace contentgen::ui
