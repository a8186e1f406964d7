/*
 * Checks how text is broken into lines, sized, clipped and aligned, from the bare functions up to
 * labels on a canvas. The first tests call BreakLines and Kerning directly and compare with
 * MeasureLine. The label tests place a Text with AddLabel, read the chosen size and lines from
 * CurrentLayout, and use InkOf to find where the glyphs land. Expected values are mostly derived
 * from the font's own measurements, so few depend on the metrics of one font.
 */
#include <filesystem>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

std::vector<std::u32string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::u32string> texts;
    for (const TextLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// The allowed width is given as text and measured with the font in use, so the expected breaks
// don't hang on pixel numbers.
struct BreakCase {
    const char* name;
    std::u32string text;
    // The width allowed, as the width of this sample at the same size.
    std::u32string widthOf;
    std::vector<std::u32string> expected;
};

class BreakLinesTest : public ::testing::TestWithParam<BreakCase> {};

// Beyond the texts, each line's stored width must equal a fresh measurement of its text, which
// shows that the space dropped at a break isn't counted. The small tolerance is for lines exactly
// as wide as the limit, such as "aaaa".
TEST_P(BreakLinesTest, BreaksWhereTheNextPieceWouldRunPast) {
    const BreakCase& c = GetParam();
    Font& font = *Font::Default();
    float width = MeasureLine(font, c.widthOf, 32);
    std::vector<TextLine> lines = BreakLines(font, c.text, 32, width);
    EXPECT_EQ(Texts(lines), c.expected);
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, width + 1e-3f);
        EXPECT_FLOAT_EQ(line.width, MeasureLine(font, line.text, 32));
    }
}

// In the first case "retry the" fits within "retry the lev" but "retry the level" doesn't, so the
// break falls at that space, which belongs to neither line. In the closing-mark case two
// characters fit, yet the full stop may not begin a line, so it takes its character down with it:
// 你, then 好。. In the last case the width would hold the whole text on one line, so the newline
// alone causes the break.
INSTANTIATE_TEST_SUITE_P(
    Texts, BreakLinesTest,
    ::testing::Values(
        BreakCase{"WordsAtSpaces", U"retry the level now", U"retry the lev", {U"retry the", U"level now"}},
        BreakCase{"HanziBetweenAnyTwo", U"关卡关卡关卡", U"关卡关卡", {U"关卡关卡", U"关卡"}},
        BreakCase{
            "ClosingMarkStaysWithItsCharacter", U"你好。你好。", U"你好", {U"你", U"好。", U"你", U"好。"}},
        BreakCase{"DigitsStayTogether", U"关卡123", U"关卡12", {U"关卡", U"123"}},
        BreakCase{"LongWordCutBetweenCharacters", U"aaaaaaaaaa", U"aaaa", {U"aaaa", U"aaaa", U"aa"}},
        BreakCase{"NewlinesAndIndentKept", U"  a\nb c", U"  a b c", {U"  a", U"b c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The carriage return must not end up in the first line's text.
TEST(BreakLinesTest, WithoutAWidthOnlyNewlinesBreak) {
    EXPECT_EQ(Texts(BreakLines(*Font::Default(), U"one two three\r\nfour", 20)),
              (std::vector<std::u32string>{U"one two three", U"four"}));
}

// Needs a font known to kern A with V, so it loads one by path and skips where that isn't
// installed. The measured pair must include the negative kerning, while H with H has none.
TEST(KerningTest, PairsTheFontKernsComeCloser) {
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is not installed";
    auto font = Font::LoadFile(file);
    EXPECT_LT(font->Kerning(U'A', U'V', 48), -1.0f);
    EXPECT_FLOAT_EQ(MeasureLine(*font, U"AV", 48),
                    font->Advance(U'A', 48) + font->Advance(U'V', 48) + font->Kerning(U'A', U'V', 48));
    EXPECT_FLOAT_EQ(font->Kerning(U'H', U'H', 48), 0.0f);
}

// Labels on a 540 x 960 screen.
class TextFitTest : public UiSceneTest {
protected:
    // The first call creates the canvas. A test that needs a special one, such as a scaled canvas,
    // sets the member beforehand and the label goes there.
    Text* AddLabel(Rect at, const std::string& content) {
        if (!canvas)
            canvas = AddCanvas("Canvas");
        auto* label = AddElement(canvas, "Label", at)->AddComponent<Text>();
        label->text = content;
        return label;
    }
    // The rectangle the label's glyphs cover on screen.
    static Rect InkOf(Text* label) {
        // Takes the bounding box of the vertices that Populate emits. A label that draws nothing
        // gives a default Rect.
        UiMesh mesh;
        label->Populate(mesh);
        if (mesh.vertices.empty())
            return {};
        // Both corners start at a real vertex: starting from zero would stretch the box to the
        // screen's origin.
        Vector2 low = mesh.vertices[0].position, high = low;
        for (const UiVertex& v : mesh.vertices) {
            low = Vector2::Min(low, v.position);
            high = Vector2::Max(high, v.position);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    Canvas* canvas = nullptr;
};

// Size and rectangle are in pixels here, as the canvas has no scaler. The chosen size must fit and
// the next one up must not, which together make it the largest.
TEST_F(TextFitTest, BestFitTakesTheLargestSizeThatFitsTheRectangle) {
    Text* label = AddLabel({20, 400, 300, 60}, "关卡12");
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 8;
    label->resizeTextMaxSize = 200;
    const Text::Layout& fitted = label->CurrentLayout();
    // Kept as a number, not through the reference, because it is compared again after the text has
    // changed.
    int chosen = fitted.fontSize;
    EXPECT_GT(chosen, 30);
    // Staying below the maximum of 200 matters for the check of chosen + 1: at the cap, a larger
    // size might still fit.
    EXPECT_LT(chosen, 200);
    Font& font = *Font::Default();
    // Restates the rule on its own terms: the line's width within 300 and its height within 60,
    // with half a pixel of slack.
    auto fits = [&](int size) {
        return MeasureLine(font, U"关卡12", size) <= 300.5f && font.LineHeight(size) <= 60.5f;
    };
    EXPECT_TRUE(fits(chosen));
    EXPECT_FALSE(fits(chosen + 1));
    // The label spans x 20 to 320 and y 400 to 460, and the glyphs must stay inside that.
    Rect ink = InkOf(label);
    EXPECT_GE(ink.x, 20 - 0.5f);
    EXPECT_LE(ink.xMax(), 320 + 0.5f);
    EXPECT_GE(ink.y, 400 - 0.5f);
    EXPECT_LE(ink.yMax(), 460 + 0.5f);

    label->text = "关卡1234567890123";  // a longer label shrinks again
    EXPECT_LT(label->CurrentLayout().fontSize, chosen);
}

// At the chosen size the sentence is wider than the 200-unit rectangle, so that size is possible
// only because it wraps. All the lines together must still fit the height.
TEST_F(TextFitTest, WrappedBestFitUsesTheHeightForMoreLines) {
    Text* label = AddLabel({0, 0, 200, 200}, "tap the next button to play on");
    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 120;
    const Text::Layout& layout = label->CurrentLayout();
    EXPECT_GT(layout.lines.size(), 1u);
    float unwrapped = MeasureLine(*Font::Default(), U"tap the next button to play on", layout.pixelSize);
    EXPECT_GT(unwrapped, 200.0f) << "wrapping let it grow beyond the one-line size";
    EXPECT_LE(layout.lineHeight * layout.lines.size(), 200.5f);
}

// The rectangle is two and a half lines high, so a and b fit whole, c would be cut halfway and is
// dropped, and d lies below it.
TEST_F(TextFitTest, TruncateDropsTheLinesBelowTheRectangle) {
    Text* label = AddLabel({0, 0, 400, 0}, "a\nb\nc\nd");
    label->fontSize = 20;
    float lineHeight = Font::Default()->LineHeight(20);
    // Set after the label exists because the height depends on the font's line height. AddLabel
    // was given zero as a placeholder.
    label->GetComponent<RectTransform>()->sizeDelta = {400, lineHeight * 2.5f};
    EXPECT_EQ(label->CurrentLayout().lines.size(), 4u) << "overflow is the default";
    label->verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(Texts(label->CurrentLayout().lines), (std::vector<std::u32string>{U"a", U"b"}));
}

// Column and row say where the ink should sit, independently of the enum value, with y growing
// upwards.
struct AlignCase {
    const char* name;
    TextAnchor alignment;
    float column;  // 0 left, 0.5 centre, 1 right
    float row;     // 1 top, 0.5 middle, 0 bottom
};

// Uses WithParamInterface because TestWithParam would bring in a second ::testing::Test base
// beside the one from UiSceneTest.
class TextAlignTest : public TextFitTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, InkSitsWhereTheAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    const Rect box{100, 300, 300, 200};
    Text* label = AddLabel(box, "关卡1");
    label->fontSize = 40;
    label->alignment = c.alignment;
    Rect ink = InkOf(label);
    const float slack = 10.0f;  // the side bearings of a 40-pixel "1"
    const float lineHeight = Font::Default()->LineHeight(40);
    // Doubling turns 0, 0.5 and 1 into the whole numbers 0, 1 and 2, which a switch can take.
    switch (static_cast<int>(c.column * 2)) {
        case 0:
            EXPECT_NEAR(ink.x, box.x, slack);
            break;
        case 1:
            EXPECT_NEAR(ink.center().x, box.center().x, slack);
            break;
        default:
            EXPECT_NEAR(ink.xMax(), box.xMax(), slack);
            break;
    }
    switch (static_cast<int>(c.row * 2)) {
        case 2:
            // Glyphs don't fill their line, so the ink may stop short of the edge by up to 35% of
            // the line height.
            EXPECT_LE(box.yMax() - ink.yMax(), lineHeight * 0.35f);
            break;
        case 1:
            EXPECT_NEAR(ink.center().y, box.center().y, lineHeight * 0.3f);
            break;
        default:
            EXPECT_LE(ink.y - box.y, lineHeight * 0.35f);
            break;
    }
    // Whatever the row, the ink must not leave the box at the top or bottom.
    EXPECT_GE(ink.y, box.y - 0.5f);
    EXPECT_LE(ink.yMax(), box.yMax() + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 1},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter, 0.5f, 1},
                                           AlignCase{"MiddleRight", TextAnchor::MiddleRight, 1, 0.5f},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft, 0, 0},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a canvas scaled to half size, an 80-unit label is rendered from 40-pixel glyphs, not
// from 80-pixel ones squeezed, so it stays as crisp as any 40-pixel text.
TEST_F(TextFitTest, ScaledCanvasRendersGlyphsAtTheirScreenSize) {
    // Created before AddLabel so that the scaler is in place when the label is first laid out.
    canvas = AddCanvas("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>();
    Text* label = AddLabel({0, 0, 1080, 200}, "关卡1");
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    EXPECT_EQ(label->CurrentLayout().pixelSize, 40);
    Rect ink = InkOf(label);
    // The 1080-unit label covers 540 pixels at half scale, so its centre lies at 270.
    EXPECT_NEAR(ink.center().x, 270.0f, 4.0f);
    // Ink taller than a 40-pixel line would mean the glyphs were drawn at canvas size. The lower
    // bound rules out halving them twice.
    EXPECT_LE(ink.height, Font::Default()->LineHeight(40));
    EXPECT_GT(ink.height, 20.0f);
    EXPECT_NEAR(label->preferredSize().x, MeasureLine(*Font::Default(), U"关卡1", 80), 1e-3f)
        << "preferred sizes stay in canvas units";

    // At zero scale there is no pixel size left to render glyphs at, so Populate must add no
    // vertices.
    label->transform()->SetLocalScale({0, 0, 0});
    UiMesh mesh;
    label->Populate(mesh);
    EXPECT_TRUE(mesh.vertices.empty()) << "scaled to nothing, drawn as nothing";
}

// The check works on the fields alone, so the label needs no object or scene. A minimum of 30
// above a maximum of 20 leaves no size to choose, and the message must name the field.
TEST(TextContent, RefusesAnEmptyBestFitRange) {
    Text label;
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 30;
    label.resizeTextMaxSize = 20;
    EXPECT_NE(label.ContentProblem().find("resizeTextMinSize"), std::string::npos);
    label.resizeTextMaxSize = 40;
    EXPECT_EQ(label.ContentProblem(), "");
}

}  // namespace
