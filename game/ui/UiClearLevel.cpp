/*
 * Shows the clear screen and turns its emblem while a timed wait runs; level start and replay
 * start both hide the screen again.
 */
#include "ui/UiClearLevel.h"

#include "state/ManualCoroutine.h"
#include "state/TransformExtension.h"

void UiClearLevel::SetShown(bool shown) {
    if (_root)
        _root->SetActive(shown);
}

void UiClearLevel::Initialize() {
    SetShown(false);
}

void UiClearLevel::StartLevel() {
    SetShown(false);
}

void UiClearLevel::StartReplay() {
    SetShown(false);
}

Routine UiClearLevel::CoClearLevel() {
    SetShown(true);
    Routine wait = ManualCoroutine::CoWait(kShowSeconds, false);
    float elapsed = 0.0f;
    // The wait is stepped by hand so each frame can also turn the emblem: 2 of 6 seconds gives
    // about 120 degrees.
    while (wait.MoveNext()) {
        elapsed += Time::deltaTime;
        if (_clear)
            TransformExtension::SetRotationEulerZ(_clear.get(),
                                                  Mathf::Lerp(0.0f, 360.0f, elapsed / kSpinSeconds));
        co_yield nullptr;
    }
}
