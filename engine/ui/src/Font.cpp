/*
 * Loads a TrueType font with stb_truetype and renders its glyphs on demand into one atlas texture,
 * cached by code point and pixel size. A miss in GetGlyph measures the glyph, reserves room on a
 * shelf, copies the coverage there and stores the metrics; when no room is left, the atlas is
 * emptied and filled again. Advance, Kerning and the line metrics read only the font data, so
 * measuring text uses no atlas space. The mutex covers the read-ahead of the default file alone:
 * the glyph cache and the atlas have no lock, so GetGlyph calls on one font must not overlap.
 */
#include "engine/ui/Font.h"
#include "engine/runtime/Files.h"

#include <stb_truetype.h>

#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
// Free pixels between neighbouring glyphs, so that sampling at a quad's edge does not pick up the
// next glyph.
constexpr int kPadding = 1;

// The font file's bytes, as stb_truetype reads them in place.
std::string ReadFontFile(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = files::ReadText(file);
    } catch (const std::exception& error) {
        throw FontError(std::string("font file ") + error.what());
    }
    if (!text) {
        std::string hint =
            file == Font::kDefaultFontFile ? " (install the Debian package fonts-wqy-microhei)" : "";
        throw FontError("font file " + file.string() + " not found" + hint);
    }
    // The move is needed: `*text` is not a plain local name, so returning it directly would copy
    // the whole file.
    return std::move(*text);
}

// The default font's file read ahead on a thread of its own (Font::PreloadDefault).
std::mutex preloadMutex;
// A future from std::async waits in its destructor, so a read still running at exit is finished
// first.
std::future<std::string> preloadedDefault;

// The preloaded bytes of `file` when it is the default font and was read ahead, else none.
// Rethrows the read-ahead's FontError.
std::optional<std::string> TakePreloaded(const std::filesystem::path& file) {
    std::future<std::string> preloaded;
    {
        std::lock_guard lock(preloadMutex);
        if (file != Font::kDefaultFontFile || !preloadedDefault.valid())
            return std::nullopt;
        // Moving the future out leaves the global one invalid: the bytes are handed out once, and
        // a later load reads the file itself.
        preloaded = std::move(preloadedDefault);
    }
    // Waits outside the lock, so a slow read does not block other users of the mutex.
    return preloaded.get();
}

const unsigned char* Bytes(const std::string& data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

}  // namespace

struct Font::Impl {
    // `info` points into these bytes, so they must stay unchanged for as long as it is used.
    std::string data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Map nodes stay put when others are added, so a returned Glyph reference holds until Restart
    // clears the map.
    std::map<std::pair<char32_t, int>, Glyph> glyphs;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    bool fullReported = false;
    int restarts = 0;

    // Pixels per font unit, with pixelSize as the em's height: at 2048 units per em, size 16 gives
    // 1/128, and an advance of 1024 units becomes 8 pixels.
    float Scale(int pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    }

    // Finds room for a glyph, opening a new row when the current one is too short. From the start,
    // a 20x30 glyph lands at (1, 1) and moves the pen to x 22; the next row would begin at y 32. A
    // failed call may already have moved the pen, which Restart resets.
    bool Reserve(int width, int height, int& x, int& y) {
        if (penX + width + kPadding > kAtlasSize) {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        if (width + 2 * kPadding > kAtlasSize || penY + height + kPadding > kAtlasSize)
            return false;
        x = penX;
        y = penY;
        penX += width + kPadding;
        rowHeight = std::max(rowHeight, height);
        return true;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {
    // White with zero alpha: only alpha carries a glyph's shape, so blended edges take the label's
    // colour without a dark fringe.
    atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color32(255, 255, 255, 0));
    atlas_->wrapMode = TextureWrapMode::Clamp;
    atlas_->SetPath("FontAtlas");
}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& file) {
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    std::optional<std::string> preloaded = TakePreloaded(file);
    impl.data = preloaded ? std::move(*preloaded) : ReadFontFile(file);
    // The bytes must be in their final place by now, because stbtt_InitFont keeps a pointer to
    // them.
    int offset = stbtt_GetFontOffsetForIndex(Bytes(impl.data), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, Bytes(impl.data), offset))
        throw FontError("font file " + file.string() + " is not a TrueType font");
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    font->SetPath(file.string());
    return font;
}

void Font::PreloadDefault() {
#ifndef __EMSCRIPTEN__  // (the browser build has no threads to spare)
    std::lock_guard lock(preloadMutex);
    // Does nothing while a read-ahead is waiting to be taken.
    if (!preloadedDefault.valid())
        preloadedDefault = std::async(std::launch::async, [] { return ReadFontFile(kDefaultFontFile); });
#endif
}

std::shared_ptr<Font> Font::Default() {
    // Loaded on the first call and shared from then on. If loading throws, the static stays unset
    // and the next call tries again.
    static std::shared_ptr<Font> font = LoadFile(kDefaultFontFile);
    return font;
}

float Font::Advance(char32_t codePoint, int pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codePoint), &advance, &bearing);
    return static_cast<float>(advance) * impl_->Scale(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) const {
    int kern = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * impl_->Scale(pixelSize);
}

float Font::Ascent(int pixelSize) const {
    return static_cast<float>(impl_->ascent) * impl_->Scale(pixelSize);
}

float Font::LineHeight(int pixelSize) const {
    // Descent is negative below the baseline, so subtracting it adds: 900, -200 and a gap of 100
    // make 1200 units, or 24 pixels at size 20 with 1000 units per em.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixelSize);
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
    Impl& impl = *impl_;
    auto key = std::make_pair(codePoint, pixelSize);
    if (auto found = impl.glyphs.find(key); found != impl.glyphs.end())
        return found->second;
    GlyphBitmap bitmap;
    bitmap.scale = impl.Scale(pixelSize);
    bitmap.index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(codePoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl.info, bitmap.index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&impl.info, bitmap.index, bitmap.scale, bitmap.scale, &bitmap.x0, &bitmap.y0,
                            &bitmap.x1, &bitmap.y1);
    int width = bitmap.x1 - bitmap.x0, height = bitmap.y1 - bitmap.y0;
    Glyph glyph;
    glyph.advance = static_cast<float>(advance) * bitmap.scale;
    // A blank such as a space has an empty box: it keeps its advance and takes no atlas room.
    if (width > 0 && height > 0) {
        int atX = 0, atY = 0;
        bool placed = impl.Reserve(width, height, atX, atY);
        if (!placed) {
            // Full, after labels at many sizes (a canvas scaled anew, a changed resolution):
            // start the atlas afresh and render glyphs again as labels ask for them. Quads built
            // earlier in this frame may show wrong pixels for that one frame.
            Restart();
            // The atlas is empty now, so this fails only for a glyph that could not fit in any
            // case.
            placed = impl.Reserve(width, height, atX, atY);
        }
        if (placed)
            Rasterise(glyph, bitmap, atX, atY);
        else if (!impl.fullReported) {
            Log::Warning("Font " + path() + ": a glyph larger than the whole atlas is not drawn");
            impl.fullReported = true;
        }
    }
    // Stored even when nothing was drawn, so asking again for an oversized glyph does not empty
    // the atlas each time. It comes after Restart, which would have erased it.
    return impl.glyphs[key] = glyph;
}

void Font::Restart() {
    // Cache, pen and pixels are reset together: a cached glyph's uv would otherwise point at room
    // given to another.
    Impl& impl = *impl_;
    impl.glyphs.clear();
    impl.penX = impl.penY = kPadding;
    impl.rowHeight = 0;
    atlas_->SetPixels(
        std::vector<Color32>(static_cast<size_t>(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0)));
    atlas_->Apply();
    ++impl.restarts;
}

int Font::atlasRestarts() const {
    return impl_->restarts;
}

void Font::Rasterise(Glyph& glyph, const GlyphBitmap& bitmap, int atX, int atY) {
    Impl& impl = *impl_;
    // With y0 = -12 and y1 = 3 the glyph is 15 pixels tall, and its y-up box starts at -3, below
    // the baseline.
    int width = bitmap.x1 - bitmap.x0, height = bitmap.y1 - bitmap.y0;
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
    stbtt_MakeGlyphBitmap(&impl.info, coverage.data(), width, height, width, bitmap.scale, bitmap.scale,
                          bitmap.index);
    // The atlas stores rows bottom-up; stb renders them top-down.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // In a glyph 10 rows tall, stb's row 0 goes to atY + 9 and row 9 to atY.
            unsigned char alpha = coverage[static_cast<size_t>(row) * width + column];
            atlas_->SetPixel(atX + column, atY + (height - 1 - row), Color32(255, 255, 255, alpha));
        }
    atlas_->Apply();
    // stb's box is y-down from the baseline; ours is y-up.
    glyph.box = {static_cast<float>(bitmap.x0), static_cast<float>(-bitmap.y1), static_cast<float>(width),
                 static_cast<float>(height)};
    // Texture coordinates are fractions of the atlas: x 256 becomes 0.25.
    float size = static_cast<float>(kAtlasSize);
    glyph.uv = {atX / size, atY / size, width / size, height / size};
    glyph.visible = true;
}

}  // namespace engine
