/*
 * Keeps an on/off state and its check graphic in step; a click flips the state through SetIsOn,
 * which notifies listeners only when the value changes.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_)
        return;
    SetIsOnWithoutNotify(value);
    // Comes last, so listeners find the state and graphic already updated.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* check = graphic.get())
        check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable && isActiveAndEnabled())
        SetIsOn(!isOn_);
}

}  // namespace engine
