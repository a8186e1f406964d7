#pragma once

#include <functional>
#include <memory>

#include "Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Pelto::HyperCasual {

// The vibration on/off switch of a settings screen: a push button whose icon shows the state.
// It does nothing until a screen starts it with the saved state and a callback for changes.
class VibrationButton : public Behaviour {
public:
    Ref<engine::RectTransform> root;
    Ref<engine::Button> button;
    Ref<engine::Image> iconImage;
    std::shared_ptr<engine::Texture2D> onSprite;
    std::shared_ptr<engine::Texture2D> offSprite;
    std::function<void(bool)> onChange;
    bool on = false;

    static void DescribeType(TypeBuilder<VibrationButton>& t) {
        t.Field("root", &VibrationButton::root)
            .Field("button", &VibrationButton::button)
            .Field("iconImage", &VibrationButton::iconImage)
            .Field("onSprite", &VibrationButton::onSprite)
            .Field("offSprite", &VibrationButton::offSprite)
            .Field("on", &VibrationButton::on);
    }

    // A hidden switch is scaled to nothing rather than deactivated, so its screen keeps its layout.
    void ManunalStart(bool initialState, bool visible, std::function<void(bool)> onChange);
    void UpdateView();

private:
    void OnClick();

    bool _listening = false;
};

}  // namespace Pelto::HyperCasual
