// The debug panel of development builds: a canvas under the level screens (the services' debug
// menu opens over it, inside them) with two button columns down the left edge, below the level
// label's height so the label and the retry button stay free. Column 0 holds the level button that shows and
// hides column 1, the tools. The button template sits beside the columns (they are emptied at every start).
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/UiJson.h"

namespace contentgen {
namespace {

using namespace ui;

constexpr float kInset = 24;
constexpr float kButtonWidth = 300;
constexpr float kLevelButtonHeight = 130;
constexpr float kToolButtonHeight = 100;
constexpr float kSpacing = 14;
// Below the level label (150 from the top, 136 tall) and the retry button.
constexpr float kTop = 320;

Json ButtonTemplate(const std::string& at) {
    Json button = Component("DebugButton", {{"text", Ref(at + "/Text", "Text")}, {"bg", Ref(at, "Image")}});
    return Element(
        "ButtonTemplate", TopLeft(kButtonWidth, kToolButtonHeight, 0, 0),
        Json::array({Panel(Rgba(0.08f, 0.1f, 0.14f, 0.72f), true), button}),
        Json::array({Element("Text", Fill(14, 6),
                             Json::array({Label("Button", 40, 20, kMiddleCenter, Rgba(1, 1, 1, 1))}))}));
}

Json Column(const std::string& name, float below, float height) {
    Json layout = Component("VerticalLayoutGroup", {{"spacing", kSpacing}, {"childForceExpandWidth", true}});
    return Element(name, TopLeft(kButtonWidth, height, kInset, below), Json::array({layout}));
}

}  // namespace

Json DebugManagerJson(const std::string& managerPath) {
    std::string canvas = managerPath + "/Canvas";
    Json manager =
        Component("DebugManager", {{"_root", Ref(canvas)},
                                   {"_buttonPrefab", Ref(canvas + "/ButtonTemplate", "DebugButton")},
                                   {"_buttonRoots", Json::array({Ref(canvas + "/LevelColumn", "Transform"),
                                                                 Ref(canvas + "/ToolColumn", "Transform")})},
                                   {"_layoutIndex", 0}});
    Json panel;
    panel["name"] = "Canvas";
    panel["components"] = OverlayCanvas(5);
    panel["children"] = Json::array({
        ButtonTemplate(canvas + "/ButtonTemplate"),
        Column("LevelColumn", kTop, kLevelButtonHeight),
        Column("ToolColumn", kTop + kLevelButtonHeight + kSpacing, 5 * kToolButtonHeight + 4 * kSpacing),
    });
    Json object;
    object["name"] = "DebugManager";
    object["components"] = Json::array({manager});
    object["children"] = Json::array({panel});
    return object;
}

}  // namespace contentgen
