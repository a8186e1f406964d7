#include "services/system/SystemService.h"

#include "services/sound/SoundManager.h"

namespace Pelto::HyperCasual {

void SystemService::DescribeType(TypeBuilder<SystemService>& t) {
    t.Field("soundManager", &SystemService::soundManager);
}

Pelto::SoundManager* SystemService::SoundManager() const {
    if (soundManager)
        return soundManager.get();
    return GetComponentInChildren<Pelto::SoundManager>(true);
}

void SystemService::VibrateWeak() {
    if (_vibrationEnabled)
        ++_weakVibrations;
}

void SystemService::VibrateStrong() {
    if (_vibrationEnabled)
        ++_strongVibrations;
}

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
