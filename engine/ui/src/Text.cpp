#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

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

std::vector<std::u32string> SplitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}

int Column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
int Row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : kReplacement);
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

Font& Text::ResolvedFont() {
    if (!font)
        font = Font::Default();
    return *font;
}

Vector2 Text::preferredSize() {
    Font& face = ResolvedFont();
    float width = 0.0f;
    auto lines = SplitLines(DecodeUtf8(text));
    for (const auto& line : lines) {
        float lineWidth = 0.0f;
        for (char32_t c : line)
            lineWidth += face.GetGlyph(c, fontSize).advance;
        width = std::max(width, lineWidth);
    }
    return {width, face.LineHeight(fontSize) * static_cast<float>(lines.size())};
}

void Text::Populate(UiMesh& mesh) {
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform || text.empty() || fontSize <= 0 || color.a <= 0.0f)
        return;
    Font& face = ResolvedFont();
    Rect rect = rectTransform->screenRect();
    auto lines = SplitLines(DecodeUtf8(text));
    float lineHeight = face.LineHeight(fontSize);
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = Row(alignment) == 0   ? rect.yMax()
                : Row(alignment) == 1 ? rect.center().y + blockHeight * 0.5f
                                      : rect.y + blockHeight;
    Color32 tint(color);
    const Texture2D* atlas = face.atlas().get();
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = 0.0f;
        for (char32_t c : lines[i])
            width += face.GetGlyph(c, fontSize).advance;
        float x = Column(alignment) == 0   ? rect.x
                  : Column(alignment) == 1 ? rect.center().x - width * 0.5f
                                           : rect.xMax() - width;
        // Whole pixels keep the glyphs as crisp as the atlas made them.
        float penX = std::round(x);
        float baseline = std::round(top - face.Ascent(fontSize) - lineHeight * static_cast<float>(i));
        for (char32_t c : lines[i]) {
            const Glyph& glyph = face.GetGlyph(c, fontSize);
            if (glyph.visible) {
                Rect box{penX + glyph.box.x, baseline + glyph.box.y, glyph.box.width, glyph.box.height};
                mesh.AddQuad(box, glyph.uv, tint, atlas);
            }
            penX += glyph.advance;
        }
    }
}

}  // namespace engine
