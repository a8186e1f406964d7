/*
 * Checks how a canvas scaler turns the screen size into a scale factor and how layout follows it.
 * Each ScreenCase sets a physical screen; the test lays out a label and a button on it, compares
 * their screen rectangles with the reference sizes times the expected factor, and hits the button
 * with a raycast. Further tests cover resolution changes, nested and unscaled canvases, and
 * invalid settings.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

using namespace engine;

namespace {

// The match value blends from the width ratio at 0 to the height ratio at 1; Expand and Shrink
// choose between the two ratios instead.
struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    float scale;
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

class CanvasScalerTest : public UiSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// A layout made for 1080 x 1920: a 600 x 120 label 60 units below the top centre and a
// 160 x 160 button in the top-right corner, 40 units in.
TEST_P(CanvasScalerTest, ReferenceLayoutFitsTheScreen) {
    const ScreenCase& c = GetParam();
    Screen::SetPhysicalSize(c.width, c.height);
    Canvas* canvas = AddCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = c.match;
    scaler->screenMatchMode = c.mode;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);

    auto* label = RectTransform::Of(AddElement(canvas, "Label", {}));
    label->anchorMin = label->anchorMax = label->pivot = {0.5f, 1.0f};
    label->sizeDelta = {600, 120};
    label->anchoredPosition = {0, -60};
    // With the 540 x 960 window and scale 0.5, the label is 300 x 60 pixels, centred at x = 270,
    // with its top at 960 - 30 = 930, since y grows upwards.
    Rect labelRect = label->screenRect();
    EXPECT_NEAR(labelRect.width, 600 * c.scale, 1e-2f);
    EXPECT_NEAR(labelRect.height, 120 * c.scale, 1e-2f);
    EXPECT_NEAR(labelRect.center().x, c.width * 0.5f, 1e-2f);
    EXPECT_NEAR(labelRect.yMax(), c.height - 60 * c.scale, 1e-2f);

    Image* button = AddImage(canvas, "Button", {});
    auto* buttonRect = button->rectTransform();
    buttonRect->anchorMin = buttonRect->anchorMax = buttonRect->pivot = {1, 1};
    buttonRect->sizeDelta = {160, 160};
    buttonRect->anchoredPosition = {-40, -40};
    Rect at = buttonRect->screenRect();
    EXPECT_NEAR(at.xMax(), c.width - 40 * c.scale, 1e-2f);
    EXPECT_NEAR(at.width, 160 * c.scale, 1e-2f);

    // The pointer meets the button where it is drawn.
    std::vector<RaycastResult> hits;
    PointerEventData pointer;
    pointer.position = at.center();
    canvas->GetComponent<GraphicRaycaster>()->Raycast(pointer, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), button->gameObject());
}

// The width ratio is width / 1080 and the height ratio height / 1920. The half-way case has 2 and
// 0.5 and expects their geometric mean, sqrt(2 * 0.5) = 1, where a plain average would give 1.25.
// For 1920 x 1080 the ratios are about 1.78 and 0.5625: Expand takes the smaller, Shrink the
// larger.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerTest,
    ::testing::Values(ScreenCase{"HalfSizeWindow", 540, 960, 0.0f, 0.5f},
                      ScreenCase{"ReferenceScreen", 1080, 1920, 0.0f, 1.0f},
                      ScreenCase{"TallPhoneKeepsTheWidth", 1080, 2340, 0.0f, 1.0f},
                      ScreenCase{"TallPhoneKeepsTheHeight", 1080, 2340, 1.0f, 2340.0f / 1920.0f},
                      // Twice as wide and half as tall: the blend keeps the scale.
                      ScreenCase{"WideScreenHalfWay", 2160, 960, 0.5f, 1.0f},
                      // A landscape window: the whole portrait layout fits its height.
                      ScreenCase{"LandscapeExpands", 1920, 1080, 0, 0.5625f, ScreenMatchMode::Expand},
                      ScreenCase{"TallPhoneExpandsByWidth", 1080, 2340, 0, 1.0f, ScreenMatchMode::Expand},
                      ScreenCase{"LandscapeShrinks", 1920, 1080, 0, 1920.0f / 1080.0f,
                                 ScreenMatchMode::Shrink}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSceneTest, ScalerFollowsResolutionChangesAndLeavesNestedCanvasesToTheirRoot) {
    Canvas* canvas = AddCanvas("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // 270 / 1080 and 480 / 1920 are both 0.25, so the result does not depend on the match.
    Screen::SetResolution(270, 480, true);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.25f) << "adaptive resolution shrinks the canvas with it";

    GameObject* nestedObject = AddElement(canvas, "Nested", {0, 0, 400, 400});
    auto* nested = nestedObject->AddComponent<Canvas>();
    nestedObject->AddComponent<CanvasScaler>();
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.0f) << "a nested canvas is scaled by its root";
    // 400 units at the root's 0.25 are 100 pixels; a second scaling by the nested scaler would
    // give 25.
    EXPECT_NEAR(nestedObject->GetComponent<RectTransform>()->screenRect().width, 100.0f, 1e-3f);

    Canvas* plain = AddCanvas("Plain");
    EXPECT_FLOAT_EQ(plain->scaleFactor(), 1.0f) << "without a scaler, canvas units are pixels";
}

TEST(CanvasScalerContent, RefusesAnEmptyReferenceOrAMatchOutsideTheRange) {
    CanvasScaler scaler;
    EXPECT_EQ(scaler.ContentProblem(), "");
    scaler.matchWidthOrHeight = 1.5f;
    EXPECT_NE(scaler.ContentProblem().find("matchWidthOrHeight"), std::string::npos);
    // Valid again, so the next problem can only come from the resolution.
    scaler.matchWidthOrHeight = 0.0f;
    scaler.referenceResolution = {1080, 0};
    EXPECT_NE(scaler.ContentProblem().find("referenceResolution"), std::string::npos);
    // The reference height is still 0 here, so a height ratio would divide by zero.
    EXPECT_FLOAT_EQ(scaler.ScaleFactor({540, 960}), 1.0f) << "a broken scaler leaves the canvas alone";
}

}  // namespace
