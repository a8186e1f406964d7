/*
 * Fills a debug menu's labels and passes its switch and buttons on to the system service.
 * ManualStart stores the service, connects the controls and leaves the menu hidden; Show then
 * makes it visible and refreshes the version and resolution labels, the latter being renewed from
 * Update as well. References to scene objects and to the service are checked before use, so a
 * missing one skips its part, while ContentProblem reports unset scene references as text.
 */
#include "services/system/DebugMenuBase.h"

#include "curves/NumberText.h"
#include "engine/runtime/Application.h"
#include "services/system/SystemService.h"

namespace Pelto {

void DebugMenuBase::DescribeType(TypeBuilder<DebugMenuBase>& t) {
    t.Field("visibleRoot", &DebugMenuBase::visibleRoot)
        .Field("versionsText", &DebugMenuBase::versionsText)
        .Field("resolutionText", &DebugMenuBase::resolutionText)
        .Field("testGroupText", &DebugMenuBase::testGroupText)
        .Field("fpsToggle", &DebugMenuBase::fpsToggle)
        .Field("mediationDebuggerButton", &DebugMenuBase::mediationDebuggerButton)
        .Field("closeButton", &DebugMenuBase::closeButton)
        .Field("systemService", &DebugMenuBase::systemService);
}

// Meant to run once per menu: each call adds the listeners again, so a second one would make a
// click act twice.
void DebugMenuBase::ManualStart(HyperCasual::SystemService* service) {
    systemService = service;
    // The listeners hold this reference instead of a bare pointer and look it up on each event, so
    // an event arriving after the menu is gone does nothing.
    Ref<DebugMenuBase> self(this);
    if (engine::Toggle* toggle = fpsToggle.get()) {
        // The switch is set to off before its listener is added and without notifying, so starting
        // the menu does not change the service's frame-rate view.
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddListener([self](bool value) {
            if (DebugMenuBase* alive = self.get())
                alive->OnToggleFpsView(value);
        });
    }
    if (engine::Button* button = mediationDebuggerButton.get())
        button->onClick.AddListener([self] {
            if (DebugMenuBase* alive = self.get())
                alive->OnClickMediationDebugger();
        });
    if (engine::Button* button = closeButton.get())
        button->onClick.AddListener([self] {
            if (DebugMenuBase* alive = self.get())
                alive->OnClickClose();
        });
    if (engine::Text* label = testGroupText.get()) {
        std::string lines;
        // Writes one line per group, such as "0: " followed by its raw value. The value stays
        // blank when there is no service or the group has none. The lines are built only here, so
        // a group that changes later keeps its old text.
        for (int i = 0; i < kTestGroupLines; ++i)
            lines += std::to_string(i) + ": " +
                     (service ? service->GetTestGroupRawValue(i).value_or("") : "") + "\n";
        label->text = lines;
    }
    // Hides the menu whatever state the scene left its root in.
    Hide();
}

// The build text is looked up again on each showing.
void DebugMenuBase::Show() {
    if (GameObject* root = visibleRoot.get())
        root->SetActive(true);
    if (engine::Text* label = versionsText.get())
        label->text = VersionsText();
    UpdateResolutionText();
}

void DebugMenuBase::Hide() {
    if (GameObject* root = visibleRoot.get())
        root->SetActive(false);
}

// Needs both the label and the service; without either, the old text stays.
void DebugMenuBase::UpdateResolutionText() {
    engine::Text* label = resolutionText.get();
    const HyperCasual::SystemService* service = systemService.get();
    if (!label || !service)
        return;
    label->text = std::to_string(service->PhysicalWidth()) + " x " +
                  std::to_string(service->PhysicalHeight()) +
                  " dpi=" + NumberText::General(service->PhysicalDpi());
}

void DebugMenuBase::Update() {
    // Every 64th frame, about once a second at 60 frames a second, is enough to follow a changed
    // screen without rebuilding the text each frame.
    if (Time::frameCount % 64 == 0)
        UpdateResolutionText();
}

// Without a service the switch still moves, but nothing is passed on.
void DebugMenuBase::OnToggleFpsView(bool value) {
    if (HyperCasual::SystemService* service = systemService.get())
        service->SetEnableFpsView(value);
}

void DebugMenuBase::OnClickMediationDebugger() {
    if (HyperCasual::SystemService* service = systemService.get())
        service->ShowMediationDebugger();
    Log::Info("Show MediationDebugger");
}

std::string DebugMenuBase::VersionsText() const {
    // The build writes its version and commit; a tree without it shows an empty build line.
    std::string build;
    if (auto text = Resources::Load<engine::TextAsset>(kBuildVersionPath))
        build = text->text;
    return "app: " + engine::Application::version + "\n" + "build: " + build + "\n" +
           "engine: " + engine::Application::engineName + " " + engine::Application::version + "\n";
}

// Returns the first problem found, or an empty string when the scene references are complete. The
// order matters to the reader: later gaps show up only once the earlier ones are filled.
// systemService is not checked, as ManualStart supplies it.
std::string DebugMenuBase::ContentProblem() const {
    if (!visibleRoot)
        return "the menu's visible root (\"visibleRoot\") is not set";
    if (!versionsText || !resolutionText || !testGroupText)
        return "the version, resolution and group labels must all be set";
    if (!fpsToggle || !mediationDebuggerButton || !closeButton)
        return "the frame-rate switch, mediation debugger button and close button must all be set";
    return {};
}

}  // namespace Pelto
