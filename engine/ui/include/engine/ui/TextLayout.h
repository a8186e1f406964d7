#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

// One line of laid-out text and its width in pixels (kerning included, trailing spaces not).
struct TextLine {
    std::u32string text;
    float width = 0.0f;
};

// The width of a run of text at a pixel size: the advances plus the font's kerning pairs.
float MeasureLine(const Font& font, std::u32string_view text, int pixelSize);

// Breaks text into lines: always at "\n", and, for a finite maxWidth, greedily wherever the next
// piece would run past it. Pieces are words (broken at spaces, which the break swallows) and
// single Hanzi, kana or Hangul, so CJK text wraps between any two characters; closing
// punctuation ("。", "！", ")") stays with what it closes. A piece wider than maxWidth on its
// own is cut between characters.
std::vector<TextLine> BreakLines(const Font& font, const std::u32string& text, int pixelSize,
                                 float maxWidth = std::numeric_limits<float>::infinity());

}  // namespace engine
