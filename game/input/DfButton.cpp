/*
 * Pointer callbacks raise the flags, the late step drops the three one-frame ones, and enabling or
 * disabling the component drops all four.
 */
#include "input/DfButton.h"

void DfButton::OnPointerClick(engine::PointerEventData&) {
    _justClicked = true;
    // An unset std::function throws when called, so the hook is tested as well as the name.
    if (!_clickSound.empty() && playClickSound)
        playClickSound(_clickSound);
}

void DfButton::OnPointerDown(engine::PointerEventData&) {
    _justPointerDown = true;
    _pointerDown = true;
}

void DfButton::OnPointerUp(engine::PointerEventData&) {
    _justPointerUp = true;
    _pointerDown = false;
}

void DfButton::ManualLateUpdate() {
    _justClicked = false;
    _justPointerDown = false;
    _justPointerUp = false;
}

void DfButton::SetActive(bool active) {
    SetEnabled(active);
}

// A press that was never released must not outlive a hidden button.
void DfButton::OnEnable() {
    ClearAll();
}

void DfButton::OnDisable() {
    ClearAll();
}

void DfButton::LateUpdate() {
    ManualLateUpdate();
}

void DfButton::ClearAll() {
    ManualLateUpdate();
    // The late step leaves this flag alone, so it is cleared separately here.
    _pointerDown = false;
}
