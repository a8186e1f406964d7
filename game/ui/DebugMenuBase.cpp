/*
 * Switches one root object on and off for the debug menu; while the root is unset, showing and
 * hiding do nothing.
 */
#include "ui/DebugMenuBase.h"

#include "services/system/SystemService.h"

namespace Pelto {

void DebugMenuBase::ManualStart(HyperCasual::SystemService* systemService) {
    _systemService = systemService;
    Hide();
}

void DebugMenuBase::Show() {
    if (GameObject* root = visibleRoot.get())
        root->SetActive(true);
}

void DebugMenuBase::Hide() {
    if (GameObject* root = visibleRoot.get())
        root->SetActive(false);
}

}  // namespace Pelto
