#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label: UTF-8 text in lines ("\n"), placed inside the element's rectangle by the alignment.
// Lines are not wrapped; text wider than the rectangle runs past its edges.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // None: the default font.
    std::shared_ptr<Font> font;

    static void DescribeType(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
    }

    // The width and height the text needs, in pixels.
    Vector2 preferredSize();
    void Populate(UiMesh& mesh) override;

private:
    Font& ResolvedFont();
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
