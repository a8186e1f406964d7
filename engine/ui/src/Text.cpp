/*
 * Turns a label's string into glyph quads. Populate skips labels with nothing to draw, takes a
 * layout from CurrentLayout, aligns its lines within the rectangle and adds a quad for each
 * visible glyph. CurrentLayout calls MakeLayout only when something in the cache key has changed;
 * MakeLayout settles the font size and cuts lines that do not fit, with LayoutAt breaking the text
 * in screen pixels. preferredSize measures at the plain font size and leaves the cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The high bits of the lead byte give the length: 0xE2 is 1110 0010, so 3. A continuation byte, or
// 0xF8 and above, cannot start a sequence and gives 0.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Column and Row need the anchors numbered row by row, three to a row, from the upper left: 5
// gives column 2 (right) and row 1 (middle).
int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

}  // namespace

// Malformed input does not fail: a byte that cannot be decoded becomes U+FFFD and decoding resumes
// at the next byte.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        // The length check keeps the inner loop within the string. A text cut off after 0xE2 0x82
        // yields two replacements, one for each byte.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift masks off the length bits. For 0xE2 0x82 0xAC the lead leaves 2, then 2 * 64 +
        // 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : kReplacement);
        // Stepping a single byte after a bad sequence keeps the character that interrupted it:
        // 0xC3 0x41 gives a replacement and then 'A'.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

Font& Text::ResolvedFont() {
    // The default is stored in the field, so later calls see the same font and the address in the
    // cache key stays the same.
    if (!font)
        font = Font::Default();
    return *font;
}

Vector2 Text::preferredSize() {
    Font& face = ResolvedFont();
    // Takes no account of the screen scale, best fit or truncation. Empty text still measures one
    // line high, because BreakLines returns at least one line.
    std::vector<TextLine> lines = BreakLines(face, DecodeUtf8(text), fontSize);
    float width = 0.0f;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    return {width, face.LineHeight(fontSize) * static_cast<float>(lines.size())};
}

Text::Layout Text::LayoutAt(Font& face, int size, const Rect& rect, float scale) const {
    Layout layout;
    // fontSize keeps the unscaled size and pixelSize the one drawn: 14 at a scale of 1.5 becomes
    // 21.
    layout.fontSize = size;
    // A label scaled to nothing (a hidden switch) draws nothing rather than one-pixel glyphs.
    layout.pixelSize =
        scale > 0.0f ? std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale))) : 0;
    layout.lineHeight = face.LineHeight(layout.pixelSize);
    float maxWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : std::numeric_limits<float>::infinity();
    layout.lines = BreakLines(face, DecodeUtf8(text), layout.pixelSize, maxWidth);
    return layout;
}

// Half a pixel of slack: a label sized to its text must not count as overflowing by rounding.
bool Text::Fits(const Layout& layout, const Rect& rect) const {
    for (const TextLine& line : layout.lines)
        if (line.width > rect.width + 0.5f)
            return false;
    return layout.lineHeight * static_cast<float>(layout.lines.size()) <= rect.height + 0.5f;
}

Text::Layout Text::MakeLayout(Font& face, const Rect& rect, float scale) const {
    Layout layout;
    if (!resizeTextForBestFit) {
        layout = LayoutAt(face, fontSize, rect, scale);
    } else {
        // The fitting sizes run from the smallest up to some largest one: find it by halving.
        int low = resizeTextMinSize, high = std::max(resizeTextMinSize, resizeTextMaxSize);
        // The smallest size is the fallback, kept even if it does not fit either.
        layout = LayoutAt(face, low, rect, scale);
        while (low < high) {
            // Rounding up keeps middle above low, so the range shrinks on both branches. With 10
            // and 11 left, rounding down would try 10 again and never end.
            int middle = low + (high - low + 1) / 2;
            Layout trial = LayoutAt(face, middle, rect, scale);
            if (Fits(trial, rect)) {
                low = middle;
                layout = std::move(trial);
            } else {
                high = middle - 1;
            }
        }
    }
    if (verticalOverflow == VerticalWrapMode::Truncate && layout.lineHeight > 0.0f) {
        // A height of 50 with lines of 20 has room for floor(50.5 / 20) = 2. The clamp at 0
        // matters because a negative value must not be cast to size_t.
        auto room = static_cast<size_t>(std::max(0.0f, std::floor((rect.height + 0.5f) / layout.lineHeight)));
        if (layout.lines.size() > room)
            layout.lines.resize(room);
    }
    return layout;
}

const Text::Layout& Text::CurrentLayout() {
    Font& face = ResolvedFont();
    RectTransform* rectTransform = this->rectTransform();
    RectTransform::Frame frame = rectTransform ? rectTransform->screenFrame() : RectTransform::Frame{};
    float scale = std::abs(frame.scale.y);
    // The rectangle's size is part of the key but its position is not, so a label that only moves
    // keeps its layout.
    CacheKey key{text,
                 fontSize,
                 resizeTextMinSize,
                 resizeTextMaxSize,
                 horizontalOverflow,
                 verticalOverflow,
                 resizeTextForBestFit,
                 frame.rect.width,
                 frame.rect.height,
                 scale,
                 &face};
    if (!cached_ || !(key == cacheKey_)) {
        cache_ = MakeLayout(face, frame.rect, scale);
        cacheKey_ = std::move(key);
        cached_ = true;
    }
    return cache_;
}

void Text::Populate(UiMesh& mesh) {
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform || text.empty() || fontSize <= 0 || color.a <= 0.0f)
        return;
    Font& face = ResolvedFont();
    Rect rect = rectTransform->screenRect();
    const Layout& layout = CurrentLayout();
    if (layout.lines.empty() || layout.pixelSize <= 0)
        return;
    float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    // Screen y grows upwards, so this is the upper edge of the text block and the lines are placed
    // downwards from it.
    float top = Row(alignment) == 0   ? rect.yMax()
                : Row(alignment) == 1 ? rect.center().y + blockHeight * 0.5f
                                      : rect.y + blockHeight;
    Color32 tint(color);
    const Texture2D* atlas = face.atlas().get();
    float ascent = face.Ascent(layout.pixelSize);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = Column(alignment) == 0   ? rect.x
                  : Column(alignment) == 1 ? rect.center().x - line.width * 0.5f
                                           : rect.xMax() - line.width;
        // Whole pixels keep the glyphs as crisp as the atlas made them.
        float penX = std::round(x);
        float baseline = std::round(top - ascent - layout.lineHeight * static_cast<float>(i));
        for (size_t k = 0; k < line.text.size(); ++k) {
            char32_t c = line.text[k];
            if (k > 0)
                penX += face.Kerning(line.text[k - 1], c, layout.pixelSize);
            const Glyph& glyph = face.GetGlyph(c, layout.pixelSize);
            if (glyph.visible) {
                // Only the drawn position is rounded; penX keeps its fraction, so rounding errors
                // do not add up along the line.
                Rect box{std::round(penX) + glyph.box.x, baseline + glyph.box.y, glyph.box.width,
                         glyph.box.height};
                mesh.AddQuad(box, glyph.uv, tint, atlas);
            }
            penX += glyph.advance;
        }
    }
}

std::string Text::ContentProblem() const {
    // The limits are checked only with best fit on, since MakeLayout ignores them otherwise. Equal
    // limits pass as a range of one size.
    if (resizeTextForBestFit && (resizeTextMinSize <= 0 || resizeTextMinSize > resizeTextMaxSize))
        return "resizeTextMinSize " + std::to_string(resizeTextMinSize) + " and resizeTextMaxSize " +
               std::to_string(resizeTextMaxSize) + " must make a range of positive sizes";
    return {};
}

}  // namespace engine
