#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

namespace engine {

// A font file that is missing or cannot be read.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A glyph rendered into the atlas: where it sits relative to the pen on the baseline (pixels,
// y up) and where its pixels are in the atlas (texture coordinates).
struct Glyph {
    Rect box;
    Rect uv;
    float advance = 0.0f;
    bool visible = false;
};

// A TrueType font rasterised on demand into one shared atlas texture (white, coverage in
// alpha); when the atlas fills up it is started afresh. The default font has Latin letters,
// digits, kana and Hanzi.
class Font : public Asset {
public:
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Throws FontError naming the file when it is missing or not a font.
    static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file);
    // The default font, loaded once.
    static std::shared_ptr<Font> Default();
    // Starts reading the default font's file (5 MB) on a thread of its own and returns at once;
    // the default font's load takes the bytes from there (and any FontError with them). For a
    // start-up that has other work to do before its first text.
    static void PreloadDefault();

    ~Font() override;

    // The glyph for a code point at a pixel size; renders it into the atlas on first use. The
    // reference holds until the next call (which may start the atlas afresh).
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    // The pen advance of a code point, without rendering it.
    float Advance(char32_t codePoint, int pixelSize) const;
    // The font's own spacing correction between two neighbours (negative: closer), 0 where it
    // has none.
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    float Ascent(int pixelSize) const;
    float LineHeight(int pixelSize) const;
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // How often the atlas filled up and was started afresh.
    int atlasRestarts() const;

private:
    struct Impl;
    // Where stb places a glyph's pixels, at one scale.
    struct GlyphBitmap {
        int index = 0;
        float scale = 0.0f;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    void Restart();
    void Rasterise(Glyph& glyph, const GlyphBitmap& bitmap, int atX, int atY);
    Font();
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
};

}  // namespace engine
