/*
 * Start sets up the ad and attribution SDKs from the game's keys, and Update then tries every
 * frame to put up the banner until it has done so once. _bannerInitComplete ends those tries, and
 * the initialised event sets _maxSdkInitComplete, which opens the hidden command.
 */
#include "services/ads/ScalabilityAdWrapper.h"

#include "engine/sdk/Attribution.h"
#include "engine/sdk/MaxSdk.h"
#include "services/ads/ConsentState.h"
#include "services/system/HiddenCommand.h"

namespace Pelto {

using engine::sdk::MaxSdk;

void ScalabilityAdWrapper::DescribeType(TypeBuilder<ScalabilityAdWrapper>& t) {
    t.Field("hiddenCommand", &ScalabilityAdWrapper::hiddenCommand)
        .Field("bannerEnabled", &ScalabilityAdWrapper::bannerEnabled);
}

void ScalabilityAdWrapper::OnHiddenCommand() {
    if (_maxSdkInitComplete)
        MaxSdk::ShowMediationDebugger();
}

void ScalabilityAdWrapper::Start() {
    if (hiddenCommand) {
        Ref<ScalabilityAdWrapper> self(this);
        hiddenCommand->onMatch = [self] {
            if (self)
                self->OnHiddenCommand();
        };
    }
    _adKeys = AdKeys::Instantiate();
    if (AdKeys::IsEmpty(_adKeys->MaxSdkKey())) {
        _maxSdkInitComplete = true;
        Log::Error("No MaxSDK Key. Iniialization Skipped.");
    } else {
        _maxSdkInitComplete = false;
        // Subscribed before InitializeSdk, so an event raised during that call is not missed. The
        // handler captures this, so OnDestroy has to remove it.
        _initializedHandler = MaxSdk::OnSdkInitializedEvent.Add(
            [this](const engine::sdk::SdkConfiguration&) { _maxSdkInitComplete = true; });
        MaxSdk::SetSdkKey(*_adKeys->MaxSdkKey());
        MaxSdk::InitializeSdk();
    }
    // Without a banner unit id the banner counts as done, which keeps Update from dereferencing an
    // empty id.
    if (AdKeys::IsEmpty(_adKeys->MaxBannerAdUnitId()))
        _bannerInitComplete = true;
    engine::sdk::Adjust::Start(
        {_adKeys->AdjustAppToken().value_or(""), engine::sdk::Adjust::Environment::Production});
}

// The banner goes up once the SDK is ready and the player has answered the consent question.
void ScalabilityAdWrapper::Update() {
    // Asks the SDK itself, because _maxSdkInitComplete is also true when initialisation was
    // skipped for want of a key.
    if (!bannerEnabled || _bannerInitComplete || !MaxSdk::IsInitialized() || ConsentAnswerAwaited())
        return;
    _bannerInitComplete = true;
    const std::string id = *_adKeys->MaxBannerAdUnitId();
    MaxSdk::CreateBanner(id, engine::sdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor(id, Color(1.0f, 1.0f, 1.0f, 0.8f));
    MaxSdk::ShowBanner(id);
}

void ScalabilityAdWrapper::OnDestroy() {
    if (_initializedHandler)
        MaxSdk::OnSdkInitializedEvent.Remove(_initializedHandler);
}

}  // namespace Pelto
