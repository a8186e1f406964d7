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
    _fileWriter = std::make_shared<engine::AsyncFileWriter>();
    _firebase = std::make_unique<Pelto::FirebaseWrapper>(_fileWriter);
    _abTests = std::move(abTests);
    if (onAbTestAssigned)
        onAbTestAssigned();
    // No ad service reports the country yet, so analytics start at once and outside China.
    InitializeFirebase(false);
}

void SystemService::InitializeFirebase(bool isInChina) {
    _firebase->Initialize(false, isInChina);
    // The drawn A/B groups become "test_group_<i>" properties once they are kept; none yet.
    _firebase->SetUserProperty({});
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
