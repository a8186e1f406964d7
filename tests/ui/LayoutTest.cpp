/*
 * Checks how anchors, pivots, scale and rotation turn into screen rectangles and drawn corners,
 * and how canvases and their graphics are ordered. The tests build elements with the UiSceneTest
 * helpers, change their transforms and read the result straight away, with no frame run in
 * between, so values must be current whenever they are asked for. The screen is 540 x 960 unless a
 * test changes it, x and y name the lower-left corner, and y grows upward.
 */
#include "UiFixture.h"

using namespace engine;

namespace {

// The size is the span of the anchors in the parent plus sizeDelta. The pivot sits at its share of
// that span plus anchoredPosition, and the corner lies pivot times size before it. For
// StretchedWithInset the width is 540 - 40 = 500 and x is 270 - 0.5 * 500 = 20. For
// TopRightCornerOffset x is 540 - 10 - 80 = 450.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;
};

class LayoutTest : public UiSceneTest, public ::testing::WithParamInterface<LayoutCase> {};

// Compares to a thousandth, because anchors such as 0.1 and 0.9 have no exact float value.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Inside a 540 x 960 canvas.
const LayoutCase kLayouts[] = {
    {"CentredFixedSize", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {220, 455, 100, 50}},
    {"StretchedWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {0, 0}, {20, 30, 500, 900}},
    {"BottomBandPivotAtBottom", {0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 0}, {0, 0}, {0, 0, 540, 96}},
    {"TopRightCornerOffset", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -20}, {450, 900, 80, 40}},
    {"TenToNinetyPercent", {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {54, 96, 432, 768}},
};

TEST_P(LayoutTest, RectFollowsAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    Canvas* canvas = AddCanvas("Canvas");
    // The empty rectangle is just a start value: the five assignments below replace the layout
    // fields that the cases vary.
    auto* rect = RectTransform::Of(AddElement(canvas, "Element", {}));
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->sizeDelta = c.sizeDelta;
    rect->anchoredPosition = c.anchoredPosition;
    ExpectRect(rect->screenRect(), c.expected);
}

// The case name becomes part of the test name, where googletest accepts letters, digits and
// underscores, so names in the table must keep to those.
INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSceneTest, ChildLaysOutInParentAndFollowsItsScale) {
    Canvas* canvas = AddCanvas("Canvas");
    GameObject* panel = AddElement(canvas, "Panel", {100, 200, 200, 100});
    Image* child = AddImage(panel->transform(), "Child", {10, 10, 50, 20});
    ExpectRect(child->rectTransform()->screenRect(), {110, 210, 50, 20});
    // Scaled about its own pivot (its bottom-left corner here).
    panel->transform()->SetLocalScale({2, 2, 1});
    // The panel's pivot stays at (100, 200). The child's offset of 10 doubles to 20, giving (120,
    // 220), and its size doubles to 100 x 40.
    ExpectRect(child->rectTransform()->screenRect(), {120, 220, 100, 40});
}

TEST_F(UiSceneTest, SetPositionPutsThePivotOnTheScreenPoint) {
    Canvas* canvas = AddCanvas("Canvas");
    GameObject* panel = AddElement(canvas, "Panel", {100, 200, 200, 100});
    auto* handle = RectTransform::Of(AddElement(panel->transform(), "Handle", {0, 0, 40, 40}));
    handle->pivot = {0.5f, 0.5f};
    // The point is in screen coordinates although Handle is a child of Panel at (100, 200). With
    // the pivot in the centre, the 40 x 40 rectangle starts 20 before it, at (280, 380).
    handle->SetPosition({300, 400, 5});
    Vector3 at = handle->position();
    EXPECT_NEAR(at.x, 300, 1e-3f);
    EXPECT_NEAR(at.y, 400, 1e-3f);
    ExpectRect(handle->screenRect(), {280, 380, 40, 40});
}

TEST_F(UiSceneTest, RootCanvasFillsTheScreenWhateverItsParent) {
    GameObject* enemy = GameObject::Create("Enemy", &scene);
    enemy->transform()->SetPosition({3, 1, 2});
    Canvas* canvas = AddCanvas("EnemyCanvas");
    // The canvas now has a parent with a position of its own but no canvas above it, so it still
    // counts as a root and keeps the full screen.
    canvas->transform()->SetParent(enemy->transform(), false);
    ExpectRect(canvas->GetComponent<RectTransform>()->screenRect(), {0, 0, 540, 960});
    // The new size must show in the rectangle at once; the test runs no frame after the change.
    Screen::SetResolution(270, 480, true);
    ExpectRect(canvas->GetComponent<RectTransform>()->screenRect(), {0, 0, 270, 480});
}

TEST_F(UiSceneTest, SetNativeSizeTakesTheSpriteRectangle) {
    Canvas* canvas = AddCanvas("Canvas");
    Image* image = AddImage(canvas, "Image", {0, 0, 10, 10});
    // Spreads the anchors, so the screen size is their span plus sizeDelta. Writing 64 x 32 into
    // sizeDelta alone would then give a larger rectangle than the one expected below.
    image->rectTransform()->anchorMax = {1, 1};
    image->SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vector2(10, 10));
    image->sprite = std::make_shared<Texture2D>(64, 32);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->screenRect().size(), Vector2(64, 32));
    // A sprite rectangle takes precedence over the full 64 x 32 texture. Its size counts, and its
    // offset of 8 does not.
    image->spriteRect = {8, 8, 16, 12};
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->screenRect().size(), Vector2(16, 12));
}

TEST_F(UiSceneTest, GraphicsDrawInHierarchyOrderAndNestedCanvasesApart) {
    Canvas* canvas = AddCanvas("Canvas");
    Image* back = AddImage(canvas, "Back", {0, 0, 10, 10});
    Image* child = AddImage(back->transform(), "BackChild", {0, 0, 10, 10});
    Image* front = AddImage(canvas, "Front", {0, 0, 10, 10});
    GameObject* nestedObject = AddElement(canvas, "Nested", {0, 0, 10, 10});
    auto* nested = nestedObject->AddComponent<Canvas>();
    Image* inNested = AddImage(nestedObject->transform(), "InNested", {0, 0, 10, 10});
    Image* hidden = AddImage(canvas, "Hidden", {0, 0, 10, 10});
    hidden->gameObject()->SetActive(false);
    // A parent comes before its children, and siblings follow in the order they were added. The
    // nested canvas keeps its graphics to itself, and the inactive image is left out.
    EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{back, child, front}));
    EXPECT_EQ(nested->GraphicsInDrawOrder(), (std::vector<Graphic*>{inNested}));
}

TEST_F(UiSceneTest, CanvasesSortByOrderThenByEnabling) {
    Canvas* top = AddCanvas("Top", 10);
    Canvas* first = AddCanvas("First", 0);
    Canvas* second = AddCanvas("Second", 0);
    Canvas* bottom = AddCanvas("Bottom", -5);
    EXPECT_EQ(Canvas::SortedCanvases(scene), (std::vector<Canvas*>{bottom, first, second, top}));
    // Switching the object off and on enables its canvas anew, which moves it behind its equal:
    // first and second share order 0 and swap places, while top and bottom stay.
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Canvas::SortedCanvases(scene), (std::vector<Canvas*>{bottom, second, first, top}));
}

// A turned element draws its quad turned about its pivot; a turned parent carries its children
// about the parent's pivot. Layout (screenRect) stays as if nothing turned.
TEST_F(UiSceneTest, TurnedElementsDrawTheirCornersTurnedAboutThePivots) {
    Canvas* canvas = AddCanvas("Canvas");
    GameObject* panel = AddElement(canvas, "Panel", {100, 100, 200, 200});
    Image* bar = AddImage(panel->transform(), "Bar", {50, 0, 100, 20});
    // Builds a fresh mesh at each call, so the corners reflect the rotations set just before. They
    // run counterclockwise from the lower-left corner of the unturned bar.
    auto corners = [&] {
        UiMesh mesh;
        bar->Populate(mesh);
        EXPECT_EQ(mesh.vertices.size(), 4u);
        std::vector<Vector2> points;
        for (const UiVertex& v : mesh.vertices)
            points.push_back(v.position);
        return points;
    };
    auto expectCorners = [&](std::vector<Vector2> expected, const char* what) {
        SCOPED_TRACE(what);
        std::vector<Vector2> actual = corners();
        // Leaves the lambda on a mismatch, so the loop below cannot index past the end of the
        // actual corners.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "corner " << i;
        }
    };
    expectCorners({{150, 100}, {250, 100}, {250, 120}, {150, 120}}, "unturned");

    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn counterclockwise about (150, 100) takes an offset (x, y) to (-y, x): the
    // corner (250, 120), offset (100, 20), lands at (130, 200).
    expectCorners({{150, 100}, {150, 200}, {130, 200}, {130, 100}}, "the bar turned about its own pivot");
    ExpectRect(bar->rectTransform()->screenRect(), {150, 100, 100, 20});

    panel->transform()->SetLocalEulerAngles({0, 0, 90});
    // The second turn applies to the corners already turned, about (100, 100): (150, 200) has
    // offset (50, 100) and goes to (0, 150).
    expectCorners({{100, 150}, {0, 150}, {0, 130}, {100, 130}}, "then the panel about its pivot");

    // A root canvas's own rotation means nothing on the screen.
    bar->transform()->SetLocalRotation(Quaternion::identity());
    panel->transform()->SetLocalRotation(Quaternion::identity());
    canvas->transform()->SetLocalEulerAngles({0, 0, 45});
    expectCorners({{150, 100}, {250, 100}, {250, 120}, {150, 120}}, "under a turned root canvas");
}

}  // namespace
