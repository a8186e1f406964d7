// The system service's development views: the frame-rate view and the debug menu, made on first use.
#include "engine/core/Instantiate.h"
#include "services/system/DebugMenuBase.h"
#include "services/system/FpsView.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

// Shows and hides two development views, each instantiated under canvasTransform when first shown
// and then reused through fpsView or debugMenu. A missing template or component is logged and ends
// the call, so the next request tries again.
void SystemService::SetEnableFpsView(bool enabled) {
    if (!enabled) {
        // Hiding a view that was never made does nothing; it is not instantiated just to be
        // hidden.
        if (Pelto::FpsView* view = fpsView.get())
            view->Hide();
        return;
    }
    // Also guards the Show call below: past this block fpsView is set.
    if (!fpsView) {
        auto prefab = Resources::Load<Prefab>(kFpsViewPath);
        if (!prefab || !prefab->root()) {
            Log::Error(std::string("[SystemService.SetEnableFpsView] no frame-rate view at \"") +
                       kFpsViewPath + "\"");
            return;
        }
        GameObject* view = engine::Instantiate(prefab->root(), canvasTransform.get());
        fpsView = view->GetComponentInChildren<Pelto::FpsView>(true);
        if (!fpsView) {
            Log::Error(std::string("[SystemService.SetEnableFpsView] \"") + kFpsViewPath +
                       "\" holds no FpsView");
            return;
        }
    }
    fpsView->Show(this);
}

void SystemService::ShowDebugMenu() {
    if (!debugMenu) {
        if (!debugMenuPrefab || !debugMenuPrefab->root()) {
            Log::Error("[SystemService.ShowDebugMenu] no debug menu is set");
            return;
        }
        GameObject* menu = engine::Instantiate(debugMenuPrefab->root(), canvasTransform.get());
        debugMenu = menu->GetComponentInChildren<Pelto::DebugMenuBase>(true);
        if (!debugMenu) {
            Log::Error("[SystemService.ShowDebugMenu] the debug menu template holds no DebugMenuBase");
            return;
        }
        // Runs inside the creation branch, so a menu is started once, before its first Show, while
        // later calls only show it.
        debugMenu->ManualStart(this);
    }
    debugMenu->Show();
}

}  // namespace Pelto::HyperCasual
