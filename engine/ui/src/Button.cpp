/*
 * Turns a click into onClick, unless the button is non-interactable or inactive.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (interactable && isActiveAndEnabled())
        onClick.Invoke();
}

}  // namespace engine
