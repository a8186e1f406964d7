#include "ui/VibrationButton.h"

namespace Pelto::HyperCasual {

void VibrationButton::ManunalStart(bool initialState, bool visible, std::function<void(bool)> onChange) {
    // A second start must not add a second handler: two toggles per click would look like none.
    if (button && !_listening) {
        Ref<VibrationButton> self(this);
        button->onClick.AddListener([self] {
            if (VibrationButton* alive = self.get())
                alive->OnClick();
        });
        _listening = true;
    }
    on = initialState;
    if (root) {
        float scale = visible ? 1.0f : 0.0f;
        root->transform()->SetLocalScale({scale, scale, scale});
    }
    this->onChange = std::move(onChange);
    UpdateView();
}

void VibrationButton::OnClick() {
    on = !on;
    UpdateView();
    if (onChange)
        onChange(on);
}

void VibrationButton::UpdateView() {
    if (iconImage)
        iconImage->sprite = on ? onSprite : offSprite;
}

}  // namespace Pelto::HyperCasual
