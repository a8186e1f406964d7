// The system service's rendering resolution. Until the adaptive resolution is built, the game
// renders at the screen's own resolution, reports the stored density back unchanged and never
// adapts it.
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

float SystemService::UpdateResolution(float dpi, int /*msaa*/) {
    renderScale = 1.0f;
    return dpi;
}

void SystemService::TryChangeResolution(double /*avgFrameTime*/) {}

}  // namespace Pelto::HyperCasual
