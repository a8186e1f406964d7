#pragma once

#include <string>

#include "Engine.h"

namespace engine {
class Button;
}

namespace Pelto {

// The first-start privacy-consent dialog: a black screen with the privacy-policy and accept
// buttons. The policy opens in the system browser; the dialog is over once the user accepts.
class GdprDialog : public Behaviour {
public:
    static void DescribeType(TypeBuilder<GdprDialog>& t);

    // Template settings.
    Ref<GameObject> blackScreen;
    Ref<engine::Button> privacyPolicyButton;
    Ref<engine::Button> acceptButton;
    std::string privacyPolicyUrl;

    bool accepted = false;

    void ShowBlackScreen();
    // Waits, a frame at a time, until the user has accepted.
    Routine CoShow();
    void OnClickGdprPrivacyPolicy();
    void OnClickGdprAccept();

protected:
    void Awake() override;
};

}  // namespace Pelto
