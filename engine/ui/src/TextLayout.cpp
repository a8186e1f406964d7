/*
 * Breaks text into lines that fit a width and measures them. BreakLines cuts the text at newlines,
 * SplitPieces divides a line into runs of spaces, words and single CJK characters, and a
 * LineBreaker packs these greedily, starting a new line when the next piece does not fit.
 * MeasureLine serves both the fitting test and the stored width, so the two agree.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that never start a line.
bool ClosesSomething(char32_t c) {
    static constexpr std::u32string_view kClosing = U",.!?;:)]}%、。，．！？；：）」』】〕〉》ー…～";
    return kClosing.find(c) != std::u32string_view::npos;
}

struct Piece {
    std::u32string text;
    bool space = false;
};

// "Hi, 你好。" becomes "Hi,", " ", "你" and "好。": a closing mark joins the piece before it and so
// cannot be parted from it by an ordinary break.
std::vector<Piece> SplitPieces(std::u32string_view line) {
    std::vector<Piece> pieces;
    bool inWord = false;
    for (char32_t c : line) {
        if (IsSpace(c)) {
            if (pieces.empty() || !pieces.back().space)
                pieces.push_back({U"", true});
            pieces.back().text.push_back(c);
            inWord = false;
        } else if (ClosesSomething(c) && !pieces.empty() && !pieces.back().space) {
            // inWord is left as it was, so "3.5" stays one piece, while a letter after "好。" starts
            // a new one.
            pieces.back().text.push_back(c);
        } else if (IsCjk(c)) {
            pieces.push_back({std::u32string(1, c), false});
            inWord = false;
        } else {
            if (!inWord)
                pieces.push_back({U"", false});
            pieces.back().text.push_back(c);
            inWord = true;
        }
    }
    return pieces;
}

void TrimTrailingSpaces(std::u32string& text) {
    while (!text.empty() && IsSpace(text.back()))
        text.pop_back();
}

class LineBreaker {
public:
    LineBreaker(const Font& font, int pixelSize, float maxWidth, std::vector<TextLine>& out)
        : font_(font), pixelSize_(pixelSize), maxWidth_(maxWidth), out_(out) {}

    void Add(const Piece& piece) {
        if (piece.space) {
            // Spaces where a line was broken go with the break; an indent stays.
            if (!current_.empty() || !broken_)
                current_ += piece.text;
            return;
        }
        // The joined text is measured afresh because kerning across the joint counts too.
        if (Fits(current_ + piece.text)) {
            current_ += piece.text;
            return;
        }
        if (!current_.empty())
            Finish();
        if (Fits(piece.text)) {
            current_ = piece.text;
            return;
        }
        // Too wide on its own: as many characters as fit on each line, at least one.
        for (char32_t c : piece.text) {
            // Taking a character even when it does not fit ends the loop for widths narrower than
            // a glyph. The last stretch stays in current_, so the next piece can follow it on the
            // same line.
            std::u32string longer = current_ + c;
            if (!current_.empty() && !Fits(longer))
                Finish();
            current_ += c;
        }
    }

    void Finish() {
        // Trimming before measuring keeps trailing spaces from shifting centred or right-aligned
        // text. An empty line is stored too, so blank lines keep their height.
        TrimTrailingSpaces(current_);
        out_.push_back({current_, MeasureLine(font_, current_, pixelSize_)});
        current_.clear();
        broken_ = true;
    }

private:
    // Taken by value because the trimming must not touch the caller's text.
    bool Fits(std::u32string text) const {
        TrimTrailingSpaces(text);
        return MeasureLine(font_, text, pixelSize_) <= maxWidth_;
    }

    const Font& font_;
    int pixelSize_;
    float maxWidth_;
    std::vector<TextLine>& out_;
    std::u32string current_;
    bool broken_ = false;
};

}  // namespace

float MeasureLine(const Font& font, std::u32string_view text, int pixelSize) {
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        width += font.Advance(text[i], pixelSize);
        if (i > 0)
            width += font.Kerning(text[i - 1], text[i], pixelSize);
    }
    return width;
}

std::vector<TextLine> BreakLines(const Font& font, const std::u32string& text, int pixelSize,
                                 float maxWidth) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        std::u32string_view line(text.data() + start,
                                 (end == std::u32string::npos ? text.size() : end) - start);
        // Handles "\r\n" endings; the '\n' is already cut off here.
        if (!line.empty() && line.back() == U'\r')
            line.remove_suffix(1);
        // A fresh breaker for each source line starts with broken_ false, which is what keeps an
        // indent after a newline.
        LineBreaker breaker(font, pixelSize, maxWidth, lines);
        for (const Piece& piece : SplitPieces(line))
            breaker.Add(piece);
        breaker.Finish();
        // Tested after the line is finished, so empty text gives one empty line and "a\n" gives
        // two lines.
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine
