#include "ui/SettingsScreen.h"

#include <fmt/format.h>

#include "engine/runtime/Application.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {
Pelto::HyperCasual::SystemService* SystemOf(Data* data) {
    return data && data->game ? data->game->system.get() : nullptr;
}
}  // namespace

void SettingsScreen::Initialize(Data& data) {
    _data = &data;
    if (!_listening) {
        Listen(_openButton.get(), &SettingsScreen::Open);
        Listen(_closeButton.get(), &SettingsScreen::Close);
        Listen(_privacyChoiceButton.get(), &SettingsScreen::OnClickPrivacyChoice);
        Listen(_privacyPolicyButton.get(), &SettingsScreen::OnClickPrivacyPolicy);
        _listening = true;
    }
    if (_versionText)
        _versionText->text = fmt::format(kVersionFormat, engine::Application::version);
    if (_root)
        _root->SetActive(false);
}

void SettingsScreen::Listen(engine::Button* button, void (SettingsScreen::*handler)()) {
    if (!button)
        return;
    Ref<SettingsScreen> self(this);
    button->onClick.AddListener([self, handler] {
        if (SettingsScreen* alive = self.get())
            (alive->*handler)();
    });
}

// The switch shows the player's saved choice, also on a device without a vibrator: it is a
// preference kept for every device the save goes to.
void SettingsScreen::Open() {
    if (isOpen() || !_root)
        return;
    Log::Info("[SettingsScreen.Open]");
    _root->SetActive(true);
    auto* system = SystemOf(_data);
    if (_vibration && system) {
        Ref<SettingsScreen> self(this);
        _vibration->ManunalStart(system->VibrationEnabled(), true, [self](bool on) {
            if (auto* alive = self.get())
                if (auto* services = SystemOf(alive->_data))
                    services->SetEnableVibration(on);
        });
    }
}

void SettingsScreen::Close() {
    if (!isOpen())
        return;
    Log::Info("[SettingsScreen.Close]");
    _root->SetActive(false);
}

// The dialog comes over this screen; the game waits for its answer as at the first start.
void SettingsScreen::OnClickPrivacyChoice() {
    Log::Info("[SettingsScreen.OnClickPrivacyChoice]");
    if (auto* system = SystemOf(_data))
        system->ShowConsentDialog();
}

void SettingsScreen::OnClickPrivacyPolicy() {
    Log::Info("[SettingsScreen.OnClickPrivacyPolicy]");
    // Only http(s) addresses are opened, handed to the opener as one argument, never via a shell.
    engine::Application::OpenURL(_privacyPolicyUrl);
}

std::string SettingsScreen::ContentProblem() const {
    if (!_root || !_openButton || !_closeButton)
        return "the screen's root, its gear (\"_openButton\") and its close button must be set";
    if (!_vibration || !_privacyChoiceButton || !_privacyPolicyButton || !_versionText)
        return "the vibration switch, the privacy buttons and the version label must all be set";
    return {};
}
