#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off switch: a click flips it and tells onValueChanged. Its check graphic, when set,
// shows while it is on.
class Toggle : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    static void DescribeType(TypeBuilder<Toggle>& t) {
        t.Field("interactable", &Toggle::interactable)
            .Field("isOn", &Toggle::isOn_)
            .Field("graphic", &Toggle::graphic);
    }

    bool isOn() const { return isOn_; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool value);
    // Changes the value without telling anyone.
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
