// The level screens of the main scene: a canvas laid out for a 1080 x 1920 portrait screen and
// fitted whole into the window, so taller phones get more room at the middle (and a landscape
// window at the sides) while the corners and the thumb-sized buttons keep their places. The level label sits
// at the top centre below the status bar, the retry button in the top-right corner beside it, the clear
// emblem and the fail mark in the middle, the replay's next button low in the thumb's reach and
// the damage flash over everything; the settings gear low on the left opens its card over
// all of it. Nothing but the buttons (and the open settings) takes the pointer, so drags reach
// the fighter's handles through the screens.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/UiJson.h"

namespace contentgen {
namespace {

using namespace ui;

// Wrap modes as the engine numbers them.
constexpr int kWrap = 0;
constexpr int kExpand = 1;

Json Vec2(float x, float y) {
    return Json::array({Round(x), Round(y)});
}

// Placements the development tools' canvases do not use.
Placement TopCentre(float width, float height, float below) {
    return {0.5f, 1, 0.5f, 1, 0.5f, 1, width, height, 0, -below};
}
Placement BottomCentre(float width, float height, float above) {
    return {0.5f, 0, 0.5f, 0, 0.5f, 0, width, height, 0, above};
}
Placement TopBand(float height) {
    return {0, 1, 1, 1, 0.5f, 1, 0, height, 0, 0};
}

// A picture that lets the pointer through (buttons say otherwise).
Json Picture(const std::string& sprite, Json color, bool takesPointer = false) {
    Json fields;
    if (!sprite.empty())
        fields["sprite"] = sprite;
    fields["color"] = std::move(color);
    fields["raycastTarget"] = takesPointer;
    return Component("Image", std::move(fields));
}

Json White() {
    return Rgba(1, 1, 1, 1);
}
Json Backing(float alpha) {
    return Rgba(0, 0, 0, alpha);
}

// The development header, seen only in the editor; the label sits below it either way.
Json Header() {
    return Element(
        "Header", TopBand(96), Json::array({Picture("", Backing(0.55f))}),
        Json::array({Element("Text", Fill(32, 8),
                             Json::array({Label("Slowstrike · editor", 44, 20, kMiddleLeft, White())}))}));
}

Json LevelLabel(const std::string& at) {
    Json level = Component("UiLevel", {{"_root", Ref(at + "/Level")},
                                       {"_text", Ref(at + "/Level/Text", "Text")},
                                       {"_defaultColor", White()},
                                       {"_replayColor", Rgba(1, 0.84f, 0.3f, 1)}});
    return Element("Level", TopCentre(520, 136, 150),
                   Json::array({Picture("Sprites/ui_label_back", Backing(0.35f)), level}),
                   Json::array({Element("Text", Fill(28, 10),
                                        Json::array({Label("关卡1", 88, 40, kMiddleCenter, White())}))}));
}

// Level with the label's middle, in the corner the thumb of either hand reaches least by accident.
Json RetryButton() {
    return Element("Retry", TopRight(160, 160, 40, 138),
                   Json::array({Picture("Sprites/ui_retry", White(), true),
                                Component("DfButton", {{"_clickSound", "se_click"}})}));
}

Json ClearScreen(const std::string& at) {
    Json clear =
        Component("UiClearLevel", {{"_root", Ref(at + "/Clear")}, {"_clear", Ref(at + "/Clear/Emblem")}});
    return Element(
        "Clear", Fill(), Json::array({clear}),
        Json::array({Element("Glow", Fill(), Json::array({Picture("", Rgba(1, 0.93f, 0.7f, 0.22f))})),
                     Element("Emblem", Centre(640, 640, 0, 140),
                             Json::array({Picture("Sprites/ui_clear_emblem", White())})),
                     Element("Banner", Centre(560, 176, 0, -330),
                             Json::array({Picture("Sprites/ui_label_back", Backing(0.4f))}),
                             Json::array({Element("Text", Fill(30, 12),
                                                  Json::array({Label("过关", 128, 48, kMiddleCenter,
                                                                     Rgba(1, 0.86f, 0.32f, 1))}))}))}));
}

// The whole shade is a button: a tap anywhere on the fail screen starts the retry at once.
Json FailScreen(const std::string& at) {
    Json fail = Component(
        "UiFailLevel", {{"_root", Ref(at + "/Fail")}, {"_tapButton", Ref(at + "/Fail/Shade", "DfButton")}});
    return Element(
        "Fail", Fill(), Json::array({fail}),
        Json::array({Element("Shade", Fill(),
                             Json::array({Picture("", Rgba(0.2f, 0, 0.03f, 0.45f), true),
                                          Component("DfButton", Json::object())})),
                     Element("Mark", Centre(400, 400, 0, 140),
                             Json::array({Picture("Sprites/ui_fail_mark", White())})),
                     Element("Banner", Centre(560, 176, 0, -250),
                             Json::array({Picture("Sprites/ui_label_back", Backing(0.45f))}),
                             Json::array({Element(
                                 "Text", Fill(30, 12),
                                 Json::array({Label("失败", 128, 48, kMiddleCenter, White())}))}))}));
}

Json ReplayScreen(const std::string& at) {
    Json replay = Component("UiReplay", {{"_root", Ref(at + "/Replay", "RectTransform")},
                                         {"_nextButton", Ref(at + "/Replay/Next", "DfButton")},
                                         {"_saveButton", Ref(at + "/Replay/Save", "DfButton")},
                                         {"_saveText", Ref(at + "/Replay/SaveText", "Text")}});
    Json badge = Element(
        "Badge", TopLeft(200, 96, 40, 170), Json::array({Picture("Sprites/ui_badge_back", Backing(0.35f))}),
        Json::array({Element("Dot", LeftMiddle(36, 36, 28),
                             Json::array({Picture("Sprites/ui_dot", Rgba(1, 0.27f, 0.25f, 1))})),
                     Element("Text", {0, 0, 1, 1, 0.5f, 0.5f, -100, -12, 36, 0},
                             Json::array({Label("回放", 56, 24, kMiddleCenter, White())}))}));
    // The label keeps clear of the chevron at the button's right end.
    Json next =
        Element("Next", BottomCentre(520, 180, 240),
                Json::array({Picture("Sprites/ui_next_button", White(), true),
                             Component("DfButton", {{"_clickSound", "se_click"}})}),
                Json::array({Element("Text", {0, 0, 1, 1, 0.5f, 0.5f, -180, -44, -26, 6},
                                     Json::array({Label("下一关", 84, 40, kMiddleCenter, White())}))}));
    // Keeps the replay as a video; the line under it says how far the export is and where it went.
    Json save = Element("Save", TopRight(200, 96, 40, 170),
                        Json::array({Picture("Sprites/ui_save_button", White(), true),
                                     Component("DfButton", {{"_clickSound", "se_click"}})}),
                        Json::array({Element("Text", Fill(20, 8),
                                             Json::array({Label("保存", 56, 24, kMiddleCenter, White())}))}));
    Json saveText = Element("SaveText", TopCentre(900, 80, 290),
                            Json::array({Label("", 40, 20, kMiddleCenter, White())}));
    return Element("Replay", Fill(), Json::array({replay}), Json::array({badge, next, save, saveText}));
}

// Hidden until a damage flashes it; its colour (and so its strength) comes from the flash.
Json DamageFlash() {
    Json flash = Element("Damage", Fill(), Json::array({Picture("Sprites/ui_flash", Rgba(1, 0, 0, 0))}));
    flash["active"] = false;
    return flash;
}

// A plain wide button of the settings card with its label.
Json SettingsButton(const std::string& name, const std::string& label, float below) {
    return Element(name, TopCentre(700, 150, below),
                   Json::array({Picture("Sprites/ui_label_back", Rgba(0.22f, 0.42f, 0.7f, 1), true),
                                Component("Button", Json::object())}),
                   Json::array({Element("Text", Fill(30, 12),
                                        Json::array({Label(label, 64, 28, kMiddleCenter, White())}))}));
}

// The vibration row: its name on the left, the switch on the right.
Json VibrationRow(const std::string& at) {
    std::string button = at + "/Switch";
    Json vibration = Component("VibrationButton", {{"root", Ref(button, "RectTransform")},
                                                   {"button", Ref(button, "Button")},
                                                   {"iconImage", Ref(button, "Image")},
                                                   {"onSprite", "Sprites/ui_vibration_on"},
                                                   {"offSprite", "Sprites/ui_vibration_off"},
                                                   {"on", true}});
    return Element("Vibration", TopCentre(700, 170, 250), Json::array(),
                   Json::array({Element("Text", {0, 0, 0.6f, 1, 0, 0.5f, 0, 0, 10, 0},
                                        Json::array({Label("振动", 72, 32, kMiddleLeft, White())})),
                                Element("Switch", {1, 0.5f, 1, 0.5f, 1, 0.5f, 240, 150, 0, 0},
                                        Json::array({Picture("Sprites/ui_vibration_on", White(), true),
                                                     Component("Button", Json::object()), vibration}))}));
}

// The gear opens the card; a shade over the whole screen keeps taps from the level behind it.
Json SettingsScreen(const std::string& at) {
    std::string card = at + "/Panel/Card";
    Json screen =
        Component("SettingsScreen", {{"_root", Ref(at + "/Panel")},
                                     {"_openButton", Ref(at + "/Gear", "Button")},
                                     {"_closeButton", Ref(card + "/Close", "Button")},
                                     {"_vibration", Ref(card + "/Vibration/Switch", "VibrationButton")},
                                     {"_privacyChoiceButton", Ref(card + "/PrivacyChoice", "Button")},
                                     {"_privacyPolicyButton", Ref(card + "/PrivacyPolicy", "Button")},
                                     {"_versionText", Ref(card + "/Version", "Text")},
                                     {"_privacyPolicyUrl", "https://example.com/slowstrike/privacy"}});
    // Low on the left, above the banner strip and clear of the replay's badge and next button.
    Json gear = Element(
        "Gear", BottomLeft(150, 150, 40, 240),
        Json::array({Picture("Sprites/ui_gear", White(), true), Component("Button", Json::object())}));
    Json title = Element("Title", TopCentre(700, 140, 70),
                         Json::array({Label("设置", 96, 40, kMiddleCenter, White())}));
    Json version = Element("Version", TopCentre(700, 90, 850),
                           Json::array({Label("版本", 48, 24, kMiddleCenter, Rgba(0.75f, 0.78f, 0.85f, 1))}));
    Json cardJson = Element("Card", Centre(860, 1180, 0, 40),
                            Json::array({Picture("", Rgba(0.1f, 0.11f, 0.16f, 0.97f), true)}),
                            Json::array({title, VibrationRow(card + "/Vibration"),
                                         SettingsButton("PrivacyChoice", "隐私选项", 460),
                                         SettingsButton("PrivacyPolicy", "隐私政策", 650), version,
                                         SettingsButton("Close", "关闭", 990)}));
    Json panel =
        Element("Panel", Fill(), Json::array({Picture("", Backing(0.6f), true)}), Json::array({cardJson}));
    return Element("Settings", Fill(), Json::array({screen}), Json::array({gear, panel}));
}

}  // namespace

Json LevelScreensJson(const std::string& managerPath) {
    std::string canvasPath = managerPath + "/Canvas";
    Json manager = Component("UiManager", {{"_level", Ref(canvasPath + "/Level", "UiLevel")},
                                           {"_retryButton", Ref(canvasPath + "/Retry", "DfButton")},
                                           {"_headerRoot", Ref(canvasPath + "/Header")},
                                           {"_clearLevel", Ref(canvasPath + "/Clear", "UiClearLevel")},
                                           {"_failLevel", Ref(canvasPath + "/Fail", "UiFailLevel")},
                                           {"_damageImage", Ref(canvasPath + "/Damage", "Image")},
                                           {"_replay", Ref(canvasPath + "/Replay", "UiReplay")},
                                           {"_settings", Ref(canvasPath + "/Settings", "SettingsScreen")}});
    // Above the fighter's handle canvas, so the retry and next buttons take their taps first.
    Json canvas;
    canvas["name"] = "Canvas";
    canvas["components"] = Json::array({Component("Canvas", {{"sortingOrder", 10}}),
                                        Component("CanvasScaler", {{"referenceResolution", Vec2(1080, 1920)},
                                                                   {"screenMatchMode", kExpand}})});
    // Later siblings draw on top: the clear and fail screens' shades go under the label and the
    // retry button, which stay bright (and tappable) over them; the flash goes over everything.
    canvas["children"] = Json::array({Header(), ClearScreen(canvasPath), FailScreen(canvasPath),
                                      LevelLabel(canvasPath), RetryButton(), ReplayScreen(canvasPath),
                                      DamageFlash(), SettingsScreen(canvasPath + "/Settings")});
    Json object;
    object["name"] = "UiManager";
    object["components"] = Json::array({manager});
    object["children"] = Json::array({canvas});
    return object;
}

}  // namespace contentgen
