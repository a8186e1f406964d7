/*
 * Draws canvases through the offscreen renderer and checks the colours of the resulting pixels.
 * The fixture registers the UI on the loop and renderer of PixelTest and makes one canvas; Add
 * places a graphic on it by a rectangle measured from the lower-left corner, and Render returns
 * the frame. The tests cover text staying in its rectangle, hiding, drawing order, sprites and
 * tint, resolution, and UI over a 3D scene.
 */
#include "PixelTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// The UI drawn over the offscreen renderer's frames.
class CanvasPixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        RegisterUiTypes();
        ui = RegisterUi(loop, *renderer);
        canvas = GameObject::Create("Canvas", &scene)->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The canvases and graphics go before the UI system, and that goes before the base class
        // is torn down. The canvas pointer must not be used after this line.
        scene.Clear();
        ui.reset();
        PixelTest::TearDown();
    }

    // G must be a component with a color. With anchors and pivot at the lower-left corner,
    // anchoredPosition is the rectangle's own corner, so {40, 30, 50, 40} covers x 40 to 90 and y
    // 30 to 70.
    template <typename G>
    G* Add(const std::string& name, Rect at, Color color) {
        auto* object = GameObject::Create(name, &scene);
        object->transform()->SetParent(canvas->transform(), false);
        auto* rect = RectTransform::Of(object);
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = at.size();
        rect->anchoredPosition = at.min();
        auto* graphic = object->AddComponent<G>();
        graphic->color = color;
        return graphic;
    }

    // Pixels brighter than the background inside and outside a rectangle.
    static std::pair<int, int> BrightPixels(const PixelFrame& frame, Rect inside) {
        // Each pixel is tested at its centre, hence the 0.5 below. Pixels at or below the
        // threshold, such as faint glyph edges, count on neither side.
        int in = 0, out = 0;
        for (int y = 0; y < frame.size.height; ++y)
            for (int x = 0; x < frame.size.width; ++x)
                if (Brightness(frame.at(x, y)) > 300)
                    (inside.Contains({x + 0.5f, y + 0.5f}) ? in : out)++;
        return {in, out};
    }

    std::unique_ptr<UiSystem> ui;
    Canvas* canvas = nullptr;
};

struct LabelCase {
    const char* name;
    const char* text;
    Rect rect;
    TextAnchor alignment;
};

class LabelPixelTest : public CanvasPixelTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelPixelTest, GlyphsInsideTheirRectangleOnly) {
    const LabelCase& c = GetParam();
    auto* label = Add<Text>("Label", c.rect, Color::white());
    label->text = c.text;
    label->fontSize = 24;
    label->alignment = c.alignment;
    PixelFrame frame = Render();  // no camera: a black frame under the canvas
    SaveForViewing();
    auto [in, out] = BrightPixels(frame, c.rect);
    EXPECT_GT(in, 60) << "no glyph pixels inside the label";
    EXPECT_EQ(out, 0) << "glyph pixels outside the label";
    Vector2 size = label->preferredSize();
    // Wider than three times the font size, 72 units, but still within the rectangle.
    EXPECT_GT(size.x, 24.0f * 3);
    EXPECT_LE(size.x, c.rect.width);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelPixelTest,
    ::testing::Values(LabelCase{"LevelLabel", "关卡12", {10, 60, 140, 40}, TextAnchor::MiddleCenter},
                      LabelCase{"DeleteUser", "ユーザー削除", {4, 10, 152, 36}, TextAnchor::LowerLeft}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasPixelTest, ImageHiddenWhileItsObjectIsInactive) {
    // The rectangle's centre is (40 + 25, 30 + 20) = (65, 50), the pixel read throughout.
    Image* image = Add<Image>("Image", {40, 30, 50, 40}, Color::red());
    Color32 shown = Render().at(65, 50);
    EXPECT_GT(shown.r, 200);
    EXPECT_LT(shown.g, 50);
    image->gameObject()->SetActive(false);
    Color32 hidden = Render().at(65, 50);
    EXPECT_LT(hidden.r, 50);
    // Active again before the component is disabled, so the last check depends on the enabled flag
    // alone.
    image->gameObject()->SetActive(true);
    image->SetEnabled(false);
    EXPECT_LT(Render().at(65, 50).r, 50);
}

TEST_F(CanvasPixelTest, LaterSiblingsAndHigherCanvasesOnTop) {
    Add<Image>("Red", {0, 0, 100, 100}, Color::red());
    Add<Image>("Green", {50, 0, 100, 100}, Color::green());
    auto* overlay = GameObject::Create("Overlay", &scene)->AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    // Created before the base canvas would have been, drawn after it by its order.
    canvas->sortingOrder = 1;
    auto* blueObject = GameObject::Create("Blue", &scene);
    blueObject->transform()->SetParent(overlay->transform(), false);
    auto* blueRect = RectTransform::Of(blueObject);
    blueRect->anchorMin = blueRect->anchorMax = blueRect->pivot = {0, 0};
    blueRect->sizeDelta = {20, 20};
    blueRect->anchoredPosition = {60, 60};
    blueObject->AddComponent<Image>()->color = Color::blue();
    PixelFrame frame = Render();
    // Red covers x 0 to 100 and green 50 to 150, so (20, 20) is red only and (70, 20) lies in
    // both. The blue square spans 60 to 80 each way, so at (70, 70) all three overlap and the
    // canvas with order 5 wins over order 1.
    EXPECT_GT(frame.at(20, 20).r, 200);
    EXPECT_GT(frame.at(70, 20).g, 200);
    EXPECT_LT(frame.at(70, 20).r, 50);
    EXPECT_GT(frame.at(70, 70).b, 200);
    EXPECT_LT(frame.at(70, 70).g, 50);
}

TEST_F(CanvasPixelTest, SpriteRectangleAndTintReachThePixels) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color32(255, 0, 0, 255));
    texture->SetPixel(1, 0, Color32(0, 0, 255, 255));
    texture->filterMode = FilterMode::Point;
    Image* image = Add<Image>("Sprite", {0, 0, 40, 40}, Color::white());
    image->sprite = texture;
    // Picks the right-hand texel, the blue one. Point filtering keeps red from bleeding in when
    // one texel is stretched over 40 x 40 pixels.
    image->spriteRect = {1, 0, 1, 1};
    EXPECT_GT(Render().at(20, 20).b, 200);
    image->color = Color(1, 1, 1, 0.5f);
    Color32 half = Render().at(20, 20);
    // Half-transparent blue over black gives 255 * 0.5, about 128.
    EXPECT_NEAR(half.b, 128, 10);
}

TEST_F(CanvasPixelTest, CanvasFollowsTheRenderScaleAndResolution) {
    // The canvas lays out on a 80 x 60 screen that the renderer draws at that size.
    Screen::SetResolution(80, 60, true);
    Add<Image>("Half", {40, 0, 40, 60}, Color::white());
    PixelFrame frame = Render();
    ASSERT_EQ(frame.size.width, 80);
    EXPECT_GT(Brightness(frame.at(60, 30)), 700);
    EXPECT_LT(Brightness(frame.at(20, 30)), 50);
}

TEST_F(CanvasPixelTest, HandlesAndLabelOverALitScene) {
    AddCamera({0, 2, -5}, {0, 0.5f, 0});
    AddSun({50, -30, 0});
    AddMesh(CreateCubeMesh(), {0, 0.5f, 0}, Color(0.8f, 0.7f, 0.6f, 1));
    AddMesh(CreatePlaneMesh(), {0, 0, 0}, Color(0.5f, 0.55f, 0.5f, 1));
    Image* handle = Add<Image>("Handle", {0, 0, 16, 16}, Color(0, 1, 0, 0.8f));
    // Centres the handle on the projected point; with the pivot that Add sets, the point would be
    // its corner.
    handle->rectTransform()->pivot = {0.5f, 0.5f};
    Vector3 cubeTop = Camera::main()->WorldToScreenPoint({0, 1, 0});
    handle->rectTransform()->SetPosition(cubeTop);
    auto* label = Add<Text>("Level", {0, 90, 160, 30}, Color::white());
    label->text = "关卡12";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    PixelFrame frame = Render();
    SaveForViewing();
    // Camera, canvas and frame share one pixel coordinate system, so the projected point serves as
    // both position and sample. At 0.8 opacity the handle alone gives 204 green, and the scene
    // behind adds at most 51 to a channel, well under the red limit of 120.
    Color32 atHandle = frame.at(cubeTop);
    EXPECT_GT(atHandle.g, 180);
    EXPECT_LT(atHandle.r, 120);
}

}  // namespace
