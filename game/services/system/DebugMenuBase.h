#pragma once

#include <string>

#include "Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Pelto {

namespace HyperCasual {
class SystemService;
}

// The services' debug menu, made by the system service on first use: the versions, the
// screen's size and density, the six A/B group slots, a frame-rate view switch, the ad
// mediation debugger and a close button.
class DebugMenuBase : public Behaviour {
public:
    static constexpr const char* kBuildVersionPath = "Pelto/buildVersion";
    static constexpr int kTestGroupLines = 6;

    static void DescribeType(TypeBuilder<DebugMenuBase>& t);

    Ref<GameObject> visibleRoot;
    Ref<engine::Text> versionsText;
    Ref<engine::Text> resolutionText;
    Ref<engine::Text> testGroupText;
    Ref<engine::Toggle> fpsToggle;
    Ref<engine::Button> mediationDebuggerButton;
    Ref<engine::Button> closeButton;
    Ref<HyperCasual::SystemService> systemService;

    // Called once, right after the menu is made; the menu starts hidden.
    void ManualStart(HyperCasual::SystemService* service);
    void Show();
    void Hide();
    void UpdateResolutionText();

    std::string ContentProblem() const override;

protected:
    // The screen's size is read again every 64 frames while the menu exists.
    void Update() override;

private:
    void OnToggleFpsView(bool value);
    void OnClickMediationDebugger();
    void OnClickClose() { Hide(); }
    std::string VersionsText() const;
};

}  // namespace Pelto
