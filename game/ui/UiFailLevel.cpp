/*
 * Holds the fail screen until its time runs out or a tap ends it; level start and replay start
 * hide it again.
 */
#include "ui/UiFailLevel.h"

#include "input/DfButton.h"

void UiFailLevel::SetShown(bool shown) {
    if (_root)
        _root->SetActive(shown);
}

void UiFailLevel::Initialize() {
    SetShown(false);
}

void UiFailLevel::StartLevel() {
    SetShown(false);
}

void UiFailLevel::StartReplay() {
    SetShown(false);
}

Routine UiFailLevel::CoFailLevel(DfButton* retry) {
    SetShown(true);
    Ref<DfButton> retryButton = retry;
    auto tapped = [this, &retryButton] {
        return (_tapButton && _tapButton->justClicked()) || (retryButton && retryButton->justClicked());
    };
    // As CoWait(kShowSeconds) counts its time, with a look at the taps before each wait.
    float elapsed = 0.0f;
    // Taps are tested before the first wait too, so a click in the same frame ends the hold
    // without yielding.
    while (elapsed <= kShowSeconds && !tapped()) {
        elapsed += Time::deltaTime;
        co_yield nullptr;
    }
}
