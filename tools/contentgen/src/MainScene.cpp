// The main scene: the scene root with the camera, the services and the game manager
// with its managers. Services and managers that need scene objects get them here, each in its
// own function, so that a new one is one more entry in the lists below. The scene has no light of
// its own: each level brings its sun (and its sky), and the first light found is the one that shines.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"

namespace contentgen {
namespace {

// A component with nothing set.
Json Plain(const std::string& type) {
    Json component;
    component["type"] = type;
    return component;
}

Json Object(const std::string& name, Json components, Json children = Json::array()) {
    Json object;
    object["name"] = name;
    object["components"] = std::move(components);
    if (!children.empty())
        object["children"] = std::move(children);
    return object;
}

// The clear shot comes in quickly and the fail shot at once: they follow people already moving.
// The opening shot hands over to the play camera before the first posing phase. (The replay cuts
// between its cameras.)
Json EndingBlends() {
    auto cut = [](const char* camera) {
        return Json{{"m_From", ""}, {"m_To", camera}, {"m_Blend", {{"m_Style", 0}, {"m_Time", 0}}}};
    };
    auto to = [](const char* camera, float seconds) {
        return Json{{"m_From", ""}, {"m_To", camera}, {"m_Blend", {{"m_Style", 1}, {"m_Time", seconds}}}};
    };
    auto from = [](const char* camera, float seconds) {
        return Json{{"m_From", camera}, {"m_To", ""}, {"m_Blend", {{"m_Style", 1}, {"m_Time", seconds}}}};
    };
    return Json::array({to("Cleared", 0.5f), cut("Fallen"), from("Opening", 0.8f)});
}

// A blow plays one of three hits and holds the music 9 dB down for 0.4 s, so that it stands out.
Json SeStyles() {
    return Json::array({{{"name", "se_kick"},
                         {"variants", {"se_hit1", "se_hit2", "se_hit3"}},
                         {"duckDb", 9},
                         {"duckSeconds", 0.4}}});
}

Json MainCamera() {
    Json camera;
    camera["name"] = "Main Camera";
    camera["tag"] = "MainCamera";
    camera["position"] = Vec(0, 1.6f, -4);
    camera["euler"] = Vec(10, 0, 0);
    camera["components"] =
        Json::array({Component("Camera", {{"fieldOfView", 50},
                                          {"nearClipPlane", 0.1},
                                          {"farClipPlane", 200},
                                          {"backgroundColor", Json::array({0.62, 0.74, 0.86, 1})}}),
                     Component("CameraBrain", {{"m_UpdateMethod", 1}, {"m_CustomBlends", EndingBlends()}})});
    return camera;
}

// The rendering-quality table with the density of a new installation and the shortest side.
Json ResolutionSettingsJson() {
    Json assets = Json::array();
    for (const std::string& path : RenderQualityPaths())
        assets.push_back(path);
    return {{"urpAssets", assets}, {"defaultUrpDpi", 250}, {"minVmin", 480}};
}

// The services facade and the services placed under it.
Json Services() {
    Json sound = Object(
        "SoundManager",
        Json::array({Component("SoundManager", {{"assetRootPath", "Sounds"}, {"seStyles", SeStyles()}})}));
    // The debug menu opens after tapping the corners bottom left, top right, bottom right, top left, twice.
    Json hiddenCommand =
        Object("HiddenCommand", Json::array({Component("HiddenCommand", {{"password", "19371937"}})}));
    Json system =
        Component("SystemService", {{"reviewRequestTimeInSeconds", 2400},
                                    {"resolutionSettings", ResolutionSettingsJson()},
                                    {"soundManager", Ref("SystemService/SoundManager", "SoundManager")},
                                    {"adService", Ref("SystemService/AdService", "AdService")},
                                    {"hiddenCommand", Ref("SystemService/HiddenCommand", "HiddenCommand")},
                                    {"canvasTransform", Ref("GameManager/UiManager/Canvas", "Transform")},
                                    {"debugMenuPrefab", "Pelto/Prefabs/DebugMenu"}});
    Json children = Json::array({sound});
    for (Json& ads : AdServicesJson("SystemService"))
        children.push_back(std::move(ads));
    children.push_back(hiddenCommand);
    return Object("SystemService", Json::array({system}), children);
}

Json GameManager() {
    Json manager = Component("GameManager", {{"_camera", Ref("GameManager/CameraManager", "CameraManager")},
                                             {"_level", Ref("GameManager/LevelManager", "LevelManager")},
                                             {"_effect", Ref("GameManager/EffectManager", "EffectManager")},
                                             {"_ui", Ref("GameManager/UiManager", "UiManager")},
                                             {"_debug", Ref("GameManager/DebugManager", "DebugManager")}});
    Json managers = Json::array({
        Object("CameraManager",
               Json::array({Component("CameraManager", {{"_brain", Ref("Main Camera", "CameraBrain")},
                                                        {"_mainCamera", Ref("Main Camera", "Camera")}})})),
        Object("LevelManager",
               Json::array({Component("LevelManager", {{"_levelList", "Levels/LevelList"}})})),
        Object("EffectManager", Json::array({Plain("EffectManager")})),
        LevelScreensJson("GameManager/UiManager"),
        DebugManagerJson("GameManager/DebugManager"),
    });
    return Object("GameManager", Json::array({manager}), managers);
}

}  // namespace

Json MainSceneJson() {
    Json root;
    root["name"] = "MainManager";
    root["components"] =
        Json::array({Component("MainManager", {{"_system", Ref("SystemService", "SystemService")},
                                               {"_game", Ref("GameManager", "GameManager")}})});
    root["children"] = Json::array({MainCamera(), Services(), GameManager()});
    return root;
}

}  // namespace contentgen
