// What the ad services put on screen: the emergency next button that lets the player leave an ad
// that never reports closing, and the first-start privacy-consent dialog. Both are laid out for
// the same 1080 x 1920 portrait reference as the level screens and scaled by the width.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/UiJson.h"

namespace contentgen {
namespace {

using ui::kMiddleCenter;
using ui::kUpperLeft;
// The emergency button sits above the simulated ads' canvases (32000), or a stuck ad would hide it.
constexpr int kEmergencySortingOrder = 32767;
const char* kPrivacyPolicyUrl = "https://example.com/slowstrike/privacy";

// A component with nothing set.
Json Plain(const std::string& type) {
    Json component;
    component["type"] = type;
    return component;
}

Json Pair(float x, float y) {
    return Json::array({Round(x), Round(y)});
}

Json Rgba(float r, float g, float b, float a) {
    return Json::array({Round(r), Round(g), Round(b), Round(a)});
}

// An element spanning its parent from anchorMin to anchorMax, grown by size and moved by offset.
Json Element(const std::string& name, Json anchorMin, Json anchorMax, Json size, Json offset, Json components,
             Json children = Json::array()) {
    components.insert(components.begin(),
                      Component("RectTransform", {{"anchorMin", std::move(anchorMin)},
                                                  {"anchorMax", std::move(anchorMax)},
                                                  {"pivot", Pair(0.5f, 0.5f)},
                                                  {"sizeDelta", std::move(size)},
                                                  {"anchoredPosition", std::move(offset)}}));
    Json element;
    element["name"] = name;
    element["components"] = std::move(components);
    if (!children.empty())
        element["children"] = std::move(children);
    return element;
}

Json Stretched(const std::string& name, float minX, float minY, float maxX, float maxY, Json components,
               Json children = Json::array()) {
    return Element(name, Pair(minX, minY), Pair(maxX, maxY), Pair(0, 0), Pair(0, 0), std::move(components),
                   std::move(children));
}

Json TextChild(const std::string& text, int largest, int smallest, int alignment, Json color) {
    return Stretched("Text", 0.06f, 0.1f, 0.94f, 0.9f,
                     Json::array({ui::Label(text, largest, smallest, alignment, std::move(color))}));
}

// A full-width button of the dialog, at the given height band.
Json DialogButton(const std::string& name, const std::string& text, float minY, float maxY, Json fill,
                  Json ink) {
    return Stretched(name, 0.1f, minY, 0.9f, maxY,
                     Json::array({ui::Panel(std::move(fill), true), Plain("Button")}),
                     Json::array({TextChild(text, 64, 28, kMiddleCenter, std::move(ink))}));
}

Json EmergencyNextButton() {
    // Bottom centre, above the banner strip; hidden until an ad has played too long.
    Json button = Element("EmergencyNextButton", Pair(0.5f, 0), Pair(0.5f, 0), Pair(440, 150), Pair(0, 330),
                          Json::array({ui::Panel(Rgba(0.08f, 0.08f, 0.1f, 0.85f), true), Plain("Button")}),
                          Json::array({TextChild("继续 ›", 72, 32, kMiddleCenter, Rgba(1, 1, 1, 1))}));
    button["active"] = false;
    return button;
}

}  // namespace

Json AdServicesJson(const std::string& servicesPath) {
    std::string canvasPath = servicesPath + "/AdService/Canvas";
    Json canvas;
    canvas["name"] = "Canvas";
    canvas["components"] = Json::array(
        {Component("Canvas", {{"sortingOrder", kEmergencySortingOrder}}),
         Component("CanvasScaler", {{"referenceResolution", Pair(1080, 1920)}, {"matchWidthOrHeight", 0}})});
    canvas["children"] = Json::array({EmergencyNextButton()});
    Json service;
    service["name"] = "AdService";
    service["components"] = Json::array({Component(
        "AdService", {{"emergencyNextButtonWaitTime", 5},
                      {"checkLoadStateInterval", 1},
                      {"emergencyNextButton", Ref(canvasPath + "/EmergencyNextButton", "Button")}})});
    service["children"] = Json::array({canvas});
    // A detector of its own, so the debug menu's keeps working: the other four corners in turn, twice.
    Json wrapper;
    wrapper["name"] = "ScalabilityAdWrapper";
    wrapper["components"] = Json::array(
        {Component("HiddenCommand", {{"password", "73917391"}}),
         Component("ScalabilityAdWrapper",
                   {{"hiddenCommand", Ref(servicesPath + "/ScalabilityAdWrapper", "HiddenCommand")},
                    {"bannerEnabled", true}})});
    return Json::array({service, wrapper});
}

// The decline is as plain as the accept: the same size, colour and weight, side by side in reach.
Json GdprDialogPrefabJson() {
    Json ink = Rgba(0.93f, 0.93f, 0.95f, 1);
    Json answer = Rgba(0.22f, 0.42f, 0.7f, 1);
    Json body = Stretched(
        "Body", 0.08f, 0.42f, 0.92f, 0.8f, Json::array(),
        Json::array(
            {Stretched("Title", 0, 0.72f, 1, 1,
                       Json::array({ui::Label("Your privacy", 96, 40, kMiddleCenter, ink)})),
             Stretched("Message", 0, 0, 1, 0.68f,
                       Json::array({ui::Label("We and our advertising partners would like to use data from "
                                              "this device to show you ads that suit you and to measure "
                                              "them. If you decline, you still play everything, with ads "
                                              "that are not personalised. You can change your choice at any "
                                              "time in Settings.",
                                              52, 24, kUpperLeft, ink)}))}));
    Json screen = Stretched(
        "BlackScreen", 0, 0, 1, 1, Json::array({ui::Panel(Rgba(0, 0, 0, 1), true)}),
        Json::array({body,
                     DialogButton("PrivacyPolicyButton", "Privacy policy", 0.33f, 0.39f,
                                  Rgba(0.2f, 0.2f, 0.24f, 1), Rgba(0.85f, 0.9f, 1, 1)),
                     DialogButton("AcceptButton", "Accept", 0.22f, 0.3f, answer, Rgba(1, 1, 1, 1)),
                     DialogButton("DeclineButton", "Decline", 0.12f, 0.2f, answer, Rgba(1, 1, 1, 1))}));
    Json dialog = Stretched(
        "GdprDialog", 0, 0, 1, 1,
        Json::array({Component("GdprDialog",
                               {{"blackScreen", Ref("BlackScreen")},
                                {"privacyPolicyButton", Ref("BlackScreen/PrivacyPolicyButton", "Button")},
                                {"acceptButton", Ref("BlackScreen/AcceptButton", "Button")},
                                {"declineButton", Ref("BlackScreen/DeclineButton", "Button")},
                                {"privacyPolicyUrl", kPrivacyPolicyUrl}})}),
        Json::array({screen}));
    return dialog;
}

}  // namespace contentgen
