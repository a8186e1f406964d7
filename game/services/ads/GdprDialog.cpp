/*
 * Turns taps on the dialog's buttons into one of two answer flags, which CoShow polls once per
 * frame until either is set. Awake hides the black screen and attaches the listeners. CoShow only
 * waits, so the screen has to be put up separately with ShowBlackScreen.
 */
#include "services/ads/GdprDialog.h"

#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"

namespace Pelto {

void GdprDialog::DescribeType(TypeBuilder<GdprDialog>& t) {
    t.Field("blackScreen", &GdprDialog::blackScreen)
        .Field("privacyPolicyButton", &GdprDialog::privacyPolicyButton)
        .Field("acceptButton", &GdprDialog::acceptButton)
        .Field("declineButton", &GdprDialog::declineButton)
        .Field("privacyPolicyUrl", &GdprDialog::privacyPolicyUrl);
}

void GdprDialog::Awake() {
    if (blackScreen)
        blackScreen->SetActive(false);
    // The listeners hold a Ref and test it before each call, so they do not rely on the dialog
    // outliving its buttons.
    Ref<GdprDialog> self(this);
    if (privacyPolicyButton)
        privacyPolicyButton->onClick.AddListener([self] {
            if (self)
                self->OnClickGdprPrivacyPolicy();
        });
    if (acceptButton)
        acceptButton->onClick.AddListener([self] {
            if (self)
                self->OnClickGdprAccept();
        });
    if (declineButton)
        declineButton->onClick.AddListener([self] {
            if (self)
                self->OnClickGdprDecline();
        });
}

void GdprDialog::ShowBlackScreen() {
    if (blackScreen)
        blackScreen->SetActive(true);
}

Routine GdprDialog::CoShow() {
    while (!answered())
        co_yield nullptr;
}

void GdprDialog::OnClickGdprPrivacyPolicy() {
    Log::Info("OnClickGdprPrivacyPolicy");
    // Only http(s) addresses are opened, handed to the opener as one argument, never via a shell.
    engine::Application::OpenURL(privacyPolicyUrl);
}

void GdprDialog::OnClickGdprAccept() {
    // The first answer stands: a tap on accept after a decline returns here, so these handlers
    // cannot set both flags.
    if (answered())
        return;
    Log::Info("OnClickGdprAccept");
    accepted = true;
}

void GdprDialog::OnClickGdprDecline() {
    if (answered())
        return;
    Log::Info("OnClickGdprDecline");
    declined = true;
}

}  // namespace Pelto
