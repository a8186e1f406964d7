#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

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

// What a line wider than the rectangle does: break onto the next line, or run past the edges.
enum class HorizontalWrapMode { Wrap, Overflow };
// What lines below the rectangle do: go away, or run past its bottom.
enum class VerticalWrapMode { Truncate, Overflow };

// A label: UTF-8 text in lines ("\n"), placed inside the element's rectangle by the alignment.
// fontSize is in canvas units, like the rectangle: the glyphs are rendered at the pixel size the
// canvas scale gives them, so scaled text stays crisp. With resizeTextForBestFit the label takes
// the largest size from resizeTextMinSize to resizeTextMaxSize at which it fits its rectangle
// (wrapped, when it wraps); at the smallest size it may still overflow.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // None: the default font.
    std::shared_ptr<Font> font;

    static void DescribeType(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .Field("resizeTextMinSize", &Text::resizeTextMinSize)
            .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    }

    // The width and height the text needs at fontSize, unwrapped, in canvas units.
    Vector2 preferredSize();

    // The text as it is drawn in its rectangle now: the size chosen (canvas units), the pixel
    // size of its glyphs and its lines in screen pixels.
    struct Layout {
        int fontSize = 0;
        int pixelSize = 0;
        float lineHeight = 0.0f;
        std::vector<TextLine> lines;
    };
    const Layout& CurrentLayout();

    void Populate(UiMesh& mesh) override;

    std::string ContentProblem() const override;

private:
    Font& ResolvedFont();
    Layout MakeLayout(Font& face, const Rect& rect, float scale) const;
    Layout LayoutAt(Font& face, int size, const Rect& rect, float scale) const;
    bool Fits(const Layout& layout, const Rect& rect) const;

    // The last layout and what it was made for: text is laid out again only when one changes.
    struct CacheKey {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Overflow;
        VerticalWrapMode vertical = VerticalWrapMode::Overflow;
        bool bestFit = false;
        float width = 0.0f, height = 0.0f, scale = 0.0f;
        const Font* font = nullptr;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cacheKey_;
    Layout cache_;
    bool cached_ = false;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
