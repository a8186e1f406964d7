/*
 * Shows the overlay by enabling its label component, not by activating an object; without a label
 * nothing becomes visible.
 */
#include "ui/FpsView.h"

#include "services/system/SystemService.h"

namespace Pelto {

void FpsView::Show(HyperCasual::SystemService* systemService) {
    _systemService = systemService;
    if (engine::Text* label = text.get())
        label->SetEnabled(true);
}

void FpsView::Hide() {
    if (engine::Text* label = text.get())
        label->SetEnabled(false);
}

}  // namespace Pelto
