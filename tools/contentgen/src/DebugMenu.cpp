// The services' development views, made under the level screens' canvas on first use: the
// debug menu (a dark full-screen sheet with one column of labels and controls, which takes
// every tap while it is open) and the frame-rate view (three lines in the bottom-left corner,
// out of the way of the handles, which it never takes the pointer from).
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/UiJson.h"

namespace contentgen {
namespace {

using namespace ui;

Json White() {
    return Rgba(1, 1, 1, 1);
}

// A row of the menu's column: the column sets its place and width, the row only its height.
Placement Row(float height) {
    return TopLeft(0, height, 0, 0);
}

Json TextRow(const std::string& name, float height, const std::string& text, int largest, int alignment) {
    return Element(name, Row(height), Json::array({Label(text, largest, 20, alignment, White())}));
}

Json PushButton(const std::string& name, const std::string& text) {
    return Element(
        name, Row(120),
        Json::array({Panel(Rgba(0.22f, 0.36f, 0.6f, 1), true), Component("Button", Json::object())}),
        Json::array(
            {Element("Text", Fill(16, 8), Json::array({Label(text, 48, 24, kMiddleCenter, White())}))}));
}

Json FpsSwitch(const std::string& at) {
    Json toggle = Component("Toggle", {{"isOn", false}, {"graphic", Ref(at + "/Box/Check", "Image")}});
    Json box = Element(
        "Box", LeftMiddle(90, 90, 16), Json::array({Panel(Rgba(0.9f, 0.9f, 0.9f, 1))}),
        Json::array({Element("Check", Fill(16, 16), Json::array({Panel(Rgba(0.2f, 0.75f, 0.35f, 1))}))}));
    Json label = Element("Text", {0, 0, 1, 1, 0, 0.5f, -140, 0, 130, 0},
                         Json::array({Label("FPS", 48, 24, kMiddleLeft, White())}));
    return Element("Fps", Row(120), Json::array({Panel(Rgba(1, 1, 1, 0.12f), true), toggle}),
                   Json::array({box, label}));
}

}  // namespace

Json DebugMenuPrefabJson() {
    const std::string column = "Visible/Column";
    Json menu =
        Component("DebugMenuBase", {{"visibleRoot", Ref("Visible")},
                                    {"versionsText", Ref(column + "/Versions", "Text")},
                                    {"resolutionText", Ref(column + "/Resolution", "Text")},
                                    {"testGroupText", Ref(column + "/TestGroups", "Text")},
                                    {"fpsToggle", Ref(column + "/Fps", "Toggle")},
                                    {"mediationDebuggerButton", Ref(column + "/MediationDebugger", "Button")},
                                    {"closeButton", Ref(column + "/Close", "Button")}});
    Json layout = Component("VerticalLayoutGroup", {{"spacing", 24}, {"childForceExpandWidth", true}});
    Json rows = Json::array({
        TextRow("Title", 110, "Debug Menu", 64, kMiddleCenter),
        TextRow("Versions", 190, "app:\nbuild:\nengine:", 44, kUpperLeft),
        TextRow("Resolution", 70, "0 x 0 dpi=0", 44, kUpperLeft),
        TextRow("TestGroups", 400, "0:\n1:\n2:\n3:\n4:\n5:", 48, kUpperLeft),
        FpsSwitch(column + "/Fps"),
        PushButton("MediationDebugger", "MediationDebugger"),
        PushButton("Close", "閉じる"),
    });
    Json sheet = Element("Visible", Fill(), Json::array({Panel(Rgba(0.02f, 0.03f, 0.06f, 0.86f), true)}),
                         Json::array({Element("Column", Centre(920, 1760), Json::array({layout}), rows)}));
    return Element("DebugMenu", Fill(), Json::array({menu}), Json::array({sheet}));
}

Json FpsViewPrefabJson() {
    Json view =
        Component("FpsView", {{"text", Ref("Label", "Text")}, {"spikePower", 8}, {"interpolation", 0.05}});
    return Element("FpsView", BottomLeft(460, 180, 24, 24), Json::array({view}),
                   Json::array({Element("Label", Fill(),
                                        Json::array({Label("AVG:\nSPK:\n", 44, 20, kUpperLeft, White())}))}));
}

}  // namespace contentgen
