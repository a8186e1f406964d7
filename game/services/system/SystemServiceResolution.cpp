// The system service's rendering resolution: a density and sample count applied to the screen,
// and after each level a step of either towards the measured frame rate.
#include "engine/render/Screen.h"
#include "services/system/AdaptiveResolution.h"
#include "services/system/SaveData.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

float SystemService::UpdateResolution(float dpi, int msaa) {
    const QualityTable& table = resolutionSettings.urpAssets;
    ResolutionChoice choice = ChooseResolution(table, resolutionSettings.minVmin, physicalWidth,
                                               physicalHeight, physicalDpi, dpi, msaa);
    Log::Info(choice.log);
    if (choice.assetIndex < 0)
        Log::Warning("[SystemService.UpdateResolution] resolutionSettings.urpAssets of \"" + GetName() +
                     "\" holds no quality asset: the rendering quality stays as it is");
    ApplyResolution(table, choice);
    renderScale = choice.renderScale;
    return physicalDpi * renderScale;
}

// A resized window is a new screen: the same density and sample count are chosen for it again
// (its shorter side may now be below the minimum, or its longer one need another shadow map). The
// record keeps the density asked for; the window's size is not the player's setting.
void SystemService::FollowScreenSize() {
    int width = engine::Screen::physicalWidth(), height = engine::Screen::physicalHeight();
    if (!_saveData || (width == physicalWidth && height == physicalHeight))
        return;
    physicalWidth = width;
    physicalHeight = height;
    UpdateResolution(_saveData->urpDpi, _saveData->msaa);
}

void SystemService::TryChangeResolution(double avgFrameTime) {
    if (!_saveData)
        return;
    SaveData& save = *_saveData;
    QualityStep step = NextQualityStep(avgFrameTime, save.urpDpi, save.msaa, engine::Screen::dpi());
    if (!step.measured) {
        // A level that ended in the frame it started measured nothing.
        Log::Warning("[SystemService.TryChangeResolution] no frame time measured; the resolution stays");
        return;
    }
    Log::Info(step.log);
    if (!step.changes(save.urpDpi, save.msaa))
        return;
    save.urpDpi = UpdateResolution(step.dpi, step.msaa);
    save.msaa = step.msaa;
    Save();
}

}  // namespace Pelto::HyperCasual
