#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

void SystemService::ManualStart(std::vector<AbTestEntry> abTests, std::function<void()> onAbTestAssigned) {
    _abTests = std::move(abTests);
    if (onAbTestAssigned)
        onAbTestAssigned();
}

void SystemService::OnLevelStart() {
    ++_levelStarts;
}
void SystemService::OnLevelEnd() {}
void SystemService::OnLevelFail() {}

Routine SystemService::CoShowInterstitial() {
    co_return;
}

}  // namespace Pelto::HyperCasual
