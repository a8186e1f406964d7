#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a click on its element calls the onClick listeners while it is interactable.
// The element needs a raycast-target graphic (an Image) on its object or below it.
class Button : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    UiEvent<> onClick;

    static void DescribeType(TypeBuilder<Button>& t) { t.Field("interactable", &Button::interactable); }

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
