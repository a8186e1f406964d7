/*
 * Checks the two things text drawing rests on: turning UTF-8 bytes into code points, and getting
 * glyphs from a font file. The decoding cases form a table run through one parameterized test. The
 * font tests cover load errors, the coverage of the default font, its read-ahead, and the glyph
 * atlas starting over when it is full.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The name becomes the test's suffix, so it has to be unique and made of letters and digits.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// Malformed input gives one U+FFFD per bad byte and decoding goes on: E5 85 are the first two of
// the three bytes of 关, hence two replacements. The lone continuation literal is split because
// "\x80b" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test,
                         ::testing::Values(Utf8Case{"Ascii", "Lv 12", U"Lv 12"},
                                           Utf8Case{"Hanzi", "关卡12", U"关卡12"},
                                           Utf8Case{"Kana", "ユーザー削除", U"ユーザー削除"},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                           Utf8Case{"LoneContinuation",
                                                    "a\x80"
                                                    "b",
                                                    U"a\uFFFDb"},
                                           Utf8Case{"TruncatedAtEnd", "a\xE5\x85", U"a\uFFFD\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches by hand instead of using EXPECT_THROW, so that the message can be checked for the path.
TEST(FontTest, MissingFileIsAnErrorNamingIt) {
    try {
        Font::LoadFile("/nonexistent/fonts/none.ttf");
        FAIL() << "expected FontError";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/fonts/none.ttf"), std::string::npos);
    }
}

// This file does exist, so the error has to come from its contents.
TEST(FontTest, NotAFontIsAnError) {
    EXPECT_THROW(Font::LoadFile(SLOWSTRIKE_SOURCE_DIR "/CMakeLists.txt"), FontError);
}

TEST(FontTest, DefaultFontHasLatinDigitsKanaAndHanzi) {
    auto font = Font::Default();
    for (char32_t c : std::u32string(U"A9ユ削关"))
        EXPECT_TRUE(font->GetGlyph(c, 24).visible) << static_cast<unsigned>(c);
    // A space draws nothing but must still move the pen, or words would run together.
    EXPECT_FALSE(font->GetGlyph(U' ', 24).visible);
    EXPECT_GT(font->GetGlyph(U' ', 24).advance, 0.0f);
}

// The default font read ahead on its thread is the same font as one read when asked for, and only
// the first load takes the read-ahead bytes.
TEST(FontTest, APreloadedDefaultFontIsTheFontOnDisk) {
    Font::PreloadDefault();
    Font::PreloadDefault();  // already reading: no second read
    auto preloaded = Font::Default();
    auto read = Font::LoadFile(Font::kDefaultFontFile);
    EXPECT_EQ(preloaded->path(), read->path());
    for (char32_t c : std::u32string(U"A9ユ削关 "))
        EXPECT_EQ(preloaded->Advance(c, 24), read->Advance(c, 24)) << static_cast<unsigned>(c);
    EXPECT_EQ(preloaded->LineHeight(24), read->LineHeight(24));
    const Glyph& glyph = preloaded->GetGlyph(U'关', 32);
    EXPECT_TRUE(glyph.visible);
    EXPECT_EQ(glyph.box.width, read->GetGlyph(U'关', 32).box.width);
}

// Labels at many sizes fill the atlas; it starts afresh instead of dropping every later glyph.
TEST(FontTest, FullAtlasStartsAfreshAndRendersGlyphsAgain) {
    auto font = Font::LoadFile(Font::kDefaultFontFile);
    // A copy, not a reference, because the values are compared after the atlas has been emptied.
    Glyph first = font->GetGlyph(U'关', 160);
    ASSERT_TRUE(first.visible);
    char32_t hanzi = 0x4E00;
    // Asks for a new character each time, from U+4E00 up, until the first restart; the limit of
    // 400 keeps the loop finite, and the assertion after it fails if no restart came.
    for (int i = 0; i < 400 && font->atlasRestarts() == 0; ++i)
        EXPECT_TRUE(font->GetGlyph(hanzi++, 160).visible);
    ASSERT_EQ(font->atlasRestarts(), 1);
    EXPECT_TRUE(font->GetGlyph(hanzi, 160).visible) << "the glyph that found the atlas full";
    // 关 is U+5173, 883 places past U+4E00, so the loop never reached it and this is its first
    // request since the restart.
    const Glyph& again = font->GetGlyph(U'关', 160);
    EXPECT_TRUE(again.visible) << "rendered again into the fresh atlas";
    EXPECT_FLOAT_EQ(again.advance, first.advance);
    EXPECT_EQ(again.box.width, first.box.width);
}

}  // namespace
