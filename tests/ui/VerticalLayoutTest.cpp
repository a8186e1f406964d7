/*
 * Checks where VerticalLayoutGroup puts its children on screen. Both tests build a column, call
 * LayOutAll by hand and compare screen rectangles. One runs through alignments and width expansion
 * with fixed children, the other hides and destroys children on a scaled canvas and clicks at a
 * place that is right only after the layout.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Each failure carries what, which tells the rectangles checked in one test apart.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

struct StackCase {
    const char* name;
    TextAnchor alignment;
    bool expandWidth;
    // The three children's screen rectangles inside a 200 x 300 group at (100, 100), with
    // padding left 10, right 20, top 30, bottom 40 and spacing 5; children are 50 x 40, 80 x 20
    // and 60 x 30.
    Rect expected[3];
};

// For UpperLeft, the group's top is 400 and the padding leaves 370, so the first child sits at 370
// - 40 = 330, the second at 330 - 5 - 20 = 305 and the third at 305 - 5 - 30 = 270. MiddleCenter
// has 230 units of inner height for a stack of 100, so it starts 65 lower, with the first child at
// 265. Expanded children take the inner width, 200 - 10 - 20 = 170.
const StackCase kStacks[] = {
    {"UpperLeft", TextAnchor::UpperLeft, false, {{110, 330, 50, 40}, {110, 305, 80, 20}, {110, 270, 60, 30}}},
    {"UpperRight",
     TextAnchor::UpperRight,
     false,
     {{230, 330, 50, 40}, {200, 305, 80, 20}, {220, 270, 60, 30}}},
    // Centred between the paddings: the inner column runs from x 110 to 280.
    {"MiddleCenter",
     TextAnchor::MiddleCenter,
     false,
     {{170, 265, 50, 40}, {155, 240, 80, 20}, {165, 205, 60, 30}}},
    {"LowerLeft", TextAnchor::LowerLeft, false, {{110, 200, 50, 40}, {110, 175, 80, 20}, {110, 140, 60, 30}}},
    {"UpperExpanded",
     TextAnchor::UpperLeft,
     true,
     {{110, 330, 170, 40}, {110, 305, 170, 20}, {110, 270, 170, 30}}},
};

class StackTest : public UiSceneTest, public ::testing::WithParamInterface<StackCase> {};

// The children begin at unrelated positions, one of them outside the group, so a match can't come
// from where they were placed.
TEST_P(StackTest, ChildrenStackDownFromTheTopInsideThePadding) {
    const StackCase& c = GetParam();
    Canvas* canvas = AddCanvas("Canvas");
    GameObject* column = AddElement(canvas, "Column", {100, 100, 200, 300});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->paddingLeft = 10;
    group->paddingRight = 20;
    group->paddingTop = 30;
    group->paddingBottom = 40;
    group->spacing = 5;
    group->childAlignment = c.alignment;
    group->childForceExpandWidth = c.expandWidth;
    // Placed anywhere: the group decides.
    Image* children[] = {AddImage(column->transform(), "A", {3, 7, 50, 40}),
                         AddImage(column->transform(), "B", {-50, 90, 80, 20}),
                         AddImage(column->transform(), "C", {0, 0, 60, 30})};
    VerticalLayoutGroup::LayOutAll(scene);
    for (int i = 0; i < 3; ++i)
        ExpectRect(children[i]->rectTransform()->screenRect(), c.expected[i],
                   children[i]->gameObject()->GetName());
}

INSTANTIATE_TEST_SUITE_P(Alignments, StackTest, ::testing::ValuesIn(kStacks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSceneTest, HiddenAndDestroyedChildrenLeaveNoGapAndClicksFindTheStackedPlaces) {
    Canvas* canvas = AddCanvas("Canvas");
    // A reference of 1080 x 1920 on this screen gives a scale of one half, so 100 units of height
    // become 50 pixels and the spacing of 20 becomes 10.
    canvas->gameObject()->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
    // 540 x 960 on screen: half a unit per pixel.
    GameObject* column = AddElement(canvas, "Column", {0, 0, 400, 1920});
    column->AddComponent<VerticalLayoutGroup>()->spacing = 20;
    Image* first = AddImage(column->transform(), "First", {0, 0, 400, 100});
    Image* hidden = AddImage(column->transform(), "Hidden", {0, 0, 400, 100});
    Image* going = AddImage(column->transform(), "Going", {0, 0, 400, 100});
    Image* last = AddImage(column->transform(), "Last", {0, 0, 400, 100});
    hidden->gameObject()->SetActive(false);
    // No frame runs between this and the layout, so the group must pass over a destroyed child at
    // once.
    Object::Destroy(going->gameObject());
    auto* button = last->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    VerticalLayoutGroup::LayOutAll(scene);
    // The first child spans 910 to 960. The last one follows after the 10-pixel gap, at 910 - 10 -
    // 50 = 850, as if the two between them weren't there.
    ExpectRect(first->rectTransform()->screenRect(), {0, 910, 200, 50}, "first");
    ExpectRect(last->rectTransform()->screenRect(), {0, 850, 200, 50}, "last, right under the first");

    // The point lies inside the last child's new place, y 850 to 900. Before the layout that child
    // sat at the column's bottom, y 0 to 50, where this press would have missed it.
    EventSystem events;
    events.Enqueue({PointerInput::Kind::Down, -1, {100, 875}});
    events.Enqueue({PointerInput::Kind::Up, -1, {100, 875}});
    events.Process(scene);
    EXPECT_EQ(clicks, 1);

    // Shown again, it takes back its place between the first and last, which pushes the last down
    // by 50 + 10 pixels, from 850 to 790.
    hidden->gameObject()->SetActive(true);
    VerticalLayoutGroup::LayOutAll(scene);
    ExpectRect(last->rectTransform()->screenRect(), {0, 790, 200, 50}, "last, below the shown one");
}

}  // namespace
