/*
 * Checks the two guards around JSON text: the nesting limit applied before parsing, and the short
 * excerpt made from a parsed value. The depth cases run through one parameterised test, which asks
 * JsonDepthWithin first and then expects ParseJson to agree with it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/JsonLimits.h"

using namespace engine;

namespace {

// Nested(3) gives "[[[]]]": the depth equals the count, and the innermost pair is empty.
std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

struct DepthCase {
    const char* name;
    std::string text;
    bool within;
};

class JsonDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepthTest, IsJudgedBeforeParsing) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(JsonDepthWithin(c.text), c.within);
    if (c.within) {
        EXPECT_NO_THROW(ParseJson(c.text));
    } else {
        try {
            ParseJson(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const nlohmann::json::parse_error& error) {
            // The refusal has the type the library uses for malformed text, so one handler catches
            // both.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("nested deeper than 256 levels"));
        }
    }
}

// Brackets inside a string do not count, so those texts are only one level deep. In the
// escaped-quote case, taking \" for the end of the string would expose 1000 brackets to the count.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonDepthTest,
    ::testing::Values(DepthCase{"AtTheLimit", Nested(kMaxJsonDepth), true},
                      DepthCase{"OnePast", Nested(kMaxJsonDepth + 1), false},
                      DepthCase{"HundredThousandArrays", Nested(100000), false},
                      DepthCase{"HundredThousandInAKey", "{\"level\": " + Nested(100000) + "}", false},
                      DepthCase{"BracketsInsideAString", "[\"" + Nested(100000) + "\"]", true},
                      DepthCase{"AnEscapedQuoteKeepsTheString", "[\"\\\"" + Nested(1000) + "\"]", true},
                      DepthCase{"ObjectsAndArraysMixed",
                                [] {
                                    // 200 objects each holding an array make 400 levels. Neither
                                    // kind alone passes 256, so both must share one count.
                                    std::string text;
                                    for (int i = 0; i < 200; ++i)
                                        text += "{\"a\": [";
                                    text += "1";
                                    for (int i = 0; i < 200; ++i)
                                        text += "]}";
                                    return text;
                                }(),
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonExcerptTest, QuotesAShortStartOfAnyValue) {
    nlohmann::json deep = ParseJson(Nested(kMaxJsonDepth));
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        wide.push_back(i);
    nlohmann::json text = std::string(100000, 'x');
    // The three values are oversized in different ways: by depth, by number of elements and by the
    // length of one string.
    for (const nlohmann::json* value : {&deep, &wide, &text}) {
        std::string excerpt = JsonExcerpt(*value);
        EXPECT_LE(excerpt.size(), 64u) << excerpt;
        EXPECT_THAT(excerpt, ::testing::HasSubstr("..."));
    }
    // A value that fits is quoted whole, with a space after each colon and comma, which the
    // library's plain dump() leaves out.
    EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"a": [1, 2], "b": "c"})")), R"({"a": [1, 2], "b": "c"})");
    EXPECT_EQ(JsonExcerpt(nlohmann::json(-2147483648LL)), "-2147483648");
    // A cut never leaves half a character behind: the quote, whole three-byte characters, "...".
    std::string kanji;
    for (int i = 0; i < 24; ++i)
        kanji += "関";
    std::string excerpt = JsonExcerpt(nlohmann::json(kanji), 20);
    // The sizes are unsigned, so the subtraction below would wrap for anything shorter than the
    // quote and the dots.
    ASSERT_GT(excerpt.size(), 4u);
    // Five characters, for example, give 1 + 15 + 3 = 19 bytes, and 15 divides by 3; a split
    // character would leave a remainder.
    EXPECT_EQ((excerpt.size() - 1 - 3) % 3, 0u) << excerpt;
}

}  // namespace
