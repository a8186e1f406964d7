#pragma once

#include <string>

#include "Engine.h"

namespace engine {
class Button;
}

namespace Pelto {

// The privacy-consent dialog: a black screen with the privacy-policy, accept and decline buttons,
// the decline as plain as the accept. The policy opens in the system browser; the dialog is over
// once the user has answered either way.
class GdprDialog : public Behaviour {
public:
    static void DescribeType(TypeBuilder<GdprDialog>& t);

    // Template settings.
    Ref<GameObject> blackScreen;
    Ref<engine::Button> privacyPolicyButton;
    Ref<engine::Button> acceptButton;
    Ref<engine::Button> declineButton;
    std::string privacyPolicyUrl;

    bool accepted = false;
    bool declined = false;

    void ShowBlackScreen();
    // Waits, a frame at a time, until the user has answered.
    Routine CoShow();
    bool answered() const { return accepted || declined; }
    void OnClickGdprPrivacyPolicy();
    void OnClickGdprAccept();
    void OnClickGdprDecline();

protected:
    void Awake() override;
};

}  // namespace Pelto
