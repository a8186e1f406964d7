#pragma once

#include <string>

#include "Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/VibrationButton.h"

class Data;

// The settings screen, opened by the gear on the level screen: the vibration switch, the privacy
// choice (the consent dialog again), the privacy policy and the version. The game waits while it
// is open, so nothing happens behind it.
class SettingsScreen : public Behaviour {
public:
    static constexpr const char* kVersionFormat = "版本 {}";

    static void DescribeType(TypeBuilder<SettingsScreen>& t) {
        t.Field("_root", &SettingsScreen::_root)
            .Field("_openButton", &SettingsScreen::_openButton)
            .Field("_closeButton", &SettingsScreen::_closeButton)
            .Field("_vibration", &SettingsScreen::_vibration)
            .Field("_privacyChoiceButton", &SettingsScreen::_privacyChoiceButton)
            .Field("_privacyPolicyButton", &SettingsScreen::_privacyPolicyButton)
            .Field("_versionText", &SettingsScreen::_versionText)
            .Field("_privacyPolicyUrl", &SettingsScreen::_privacyPolicyUrl);
    }

    // Hidden until the gear is tapped; the services are found through `data` when it opens.
    void Initialize(Data& data);
    void Open();
    void Close();
    bool isOpen() const { return _root && _root->activeSelf(); }

    engine::Button* openButton() const { return _openButton.get(); }
    engine::Button* closeButton() const { return _closeButton.get(); }
    engine::Button* privacyChoiceButton() const { return _privacyChoiceButton.get(); }
    engine::Button* privacyPolicyButton() const { return _privacyPolicyButton.get(); }
    Pelto::HyperCasual::VibrationButton* vibration() const { return _vibration.get(); }
    engine::Text* versionText() const { return _versionText.get(); }

    std::string ContentProblem() const override;

private:
    void Listen(engine::Button* button, void (SettingsScreen::*handler)());
    void OnClickPrivacyChoice();
    void OnClickPrivacyPolicy();

    Ref<GameObject> _root;
    Ref<engine::Button> _openButton;
    Ref<engine::Button> _closeButton;
    Ref<Pelto::HyperCasual::VibrationButton> _vibration;
    Ref<engine::Button> _privacyChoiceButton;
    Ref<engine::Button> _privacyPolicyButton;
    Ref<engine::Text> _versionText;
    std::string _privacyPolicyUrl;
    Data* _data = nullptr;
    bool _listening = false;
};
