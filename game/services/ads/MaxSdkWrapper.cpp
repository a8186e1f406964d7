/*
 * Drives interstitial, rewarded and banner ads through the static MaxSdk interface and turns its
 * events into the owner's callbacks. The constructor registers for the initialization event and
 * starts the SDK; that event stores the consent state and sets sdkInitialized. Start has to run
 * after that, because it hooks up the two full-screen formats only when the SDK is ready, and
 * loading or showing them depends on the hook-up. The banner takes its own path through
 * StartBanner.
 */
#include "services/ads/MaxSdkWrapper.h"

#include "engine/runtime/Log.h"
#include "engine/sdk/MaxSdk.h"

namespace Pelto {

using engine::Log;
using engine::sdk::AdInfo;
using engine::sdk::ErrorInfo;
using engine::sdk::MaxSdk;
using engine::sdk::Reward;

namespace {
// An unset id and an empty one both count as absent, which leaves that ad format off.
bool Filled(const std::optional<std::string>& id) {
    return id && !id->empty();
}
}  // namespace

// Adds the handler and stores a matching removal for the destructor to run. The removal refers to
// the event itself, so an event passed here must outlive the wrapper.
template <typename Event, typename Handler>
void MaxSdkWrapper::Subscribe(Event& event, Handler handler) {
    int id = event.Add(std::move(handler));
    _unsubscribe.push_back([&event, id] { event.Remove(id); });
}

MaxSdkWrapper::MaxSdkWrapper(Callbacks callbacks_, const std::string& sdkKey,
                             const std::string& interstitialUnitId_, const std::string& rewardedUnitId_,
                             const std::string& bannerUnitId_) {
    callbacks = std::move(callbacks_);
    // Without a key the SDK is not started, yet sdkInitialized becomes true so that a caller
    // waiting on SdkReady does not wait forever. The unit ids stay unset, so Start and StartBanner
    // find no format to set up.
    if (sdkKey.empty()) {
        Log::Error("MaxSdkWrapper: key is empty.");
        sdkInitialized = true;
        return;
    }
    interstitialUnitId = interstitialUnitId_;
    rewardedUnitId = rewardedUnitId_;
    bannerUnitId = bannerUnitId_;
    // Registered before InitializeSdk, so the event cannot fire unheard.
    Subscribe(MaxSdk::OnSdkInitializedEvent, [this](const engine::sdk::SdkConfiguration& configuration) {
        Log::Info(std::string("MaxSdkWrapper: ConsentDialogState=") +
                  engine::sdk::ToString(configuration.consentDialogState));
        // The optional holds three outcomes: unset for unknown, false for no dialog, true for a
        // dialog that is needed.
        switch (configuration.consentDialogState) {
            case engine::sdk::ConsentDialogState::Unknown:
                needsConsentDialog.reset();
                break;
            case engine::sdk::ConsentDialogState::DoesNotApply:
                needsConsentDialog = false;
                break;
            case engine::sdk::ConsentDialogState::Applies:
                needsConsentDialog = true;
                break;
        }
        // Set last, so whoever finds the SDK ready also finds the consent state filled in.
        sdkInitialized = true;
    });
    MaxSdk::SetSdkKey(sdkKey);
    MaxSdk::InitializeSdk();
}

MaxSdkWrapper::~MaxSdkWrapper() {
    // The handlers capture this, so they have to be removed before the object goes away.
    for (auto& unsubscribe : _unsubscribe)
        unsubscribe();
}

void MaxSdkWrapper::Start() {
    // An unset value does not equal true, so an unknown consent state skips this step. It picks up
    // an acceptance that came before the SDK was ready.
    if (NeedsGdprConsent() == true) {
        Log::Info("MaxSdkWrapper: NeedsGdprConsent");
        RecordConsentIfAccepted();
    }
    InitializeInterstitial();
    InitializeRewarded();
}

void MaxSdkWrapper::AcceptUserConsent() {
    // Remembered even when the SDK is not ready yet; Start then tries the recording again if
    // consent is needed.
    _userAccepted = true;
    RecordConsentIfAccepted();
}

void MaxSdkWrapper::RecordConsentIfAccepted() {
    // Consent is the user's to give: without the accepted dialog the SDK's consent stays unset.
    if (!_userAccepted || !sdkInitialized)
        return;
    MaxSdk::SetHasUserConsent(true);
}

void MaxSdkWrapper::InitializeInterstitial() {
    // A call made too early leaves the flag false, so a later Start can still succeed. A repeat
    // after success returns here, which keeps each event from being reported twice.
    if (!sdkInitialized || !Filled(interstitialUnitId) || interstitialInitialized)
        return;
    auto& events = MaxSdk::Interstitial;
    // The handlers look up callbacks when the event fires, so a callback replaced in the meantime
    // is the one that runs.
    Subscribe(events.OnAdLoadFailedEvent,
              [this](const std::string&, const ErrorInfo&) { Call(callbacks.OnInterstitialLoadFailed); });
    Subscribe(events.OnAdDisplayFailedEvent, [this](const std::string&, const ErrorInfo&, const AdInfo&) {
        Call(callbacks.OnInterstitialFailedToDisplay);
    });
    Subscribe(events.OnAdDisplayedEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnInterstitialDisplayed); });
    Subscribe(events.OnAdClickedEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnInterstitialClicked); });
    Subscribe(events.OnAdHiddenEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnInterstitialHidden); });
    Subscribe(events.OnAdRevenuePaidEvent, [this](const std::string&, const AdInfo& info) {
        CallRevenue(callbacks.OnInterstitialRevenuePaid, info.revenue);
    });
    interstitialInitialized = true;
}

void MaxSdkWrapper::InitializeRewarded() {
    // Tested on its own id and flag, so rewarded ads can run without interstitials and the other
    // way round.
    if (!sdkInitialized || !Filled(rewardedUnitId) || rewardedInitialized)
        return;
    auto& events = MaxSdk::Rewarded;
    Subscribe(events.OnAdLoadFailedEvent,
              [this](const std::string&, const ErrorInfo&) { Call(callbacks.OnRewardedLoadFailed); });
    Subscribe(events.OnAdDisplayFailedEvent, [this](const std::string&, const ErrorInfo&, const AdInfo&) {
        Call(callbacks.OnRewardedFailedToDisplay);
    });
    Subscribe(events.OnAdDisplayedEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnRewardedDisplayed); });
    Subscribe(events.OnAdClickedEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnRewardedClicked); });
    // The reward's contents are not passed on; the owner learns only that one was earned.
    Subscribe(events.OnAdReceivedRewardEvent, [this](const std::string&, const Reward&, const AdInfo&) {
        Call(callbacks.OnRewardedReceivedReward);
    });
    Subscribe(events.OnAdHiddenEvent,
              [this](const std::string&, const AdInfo&) { Call(callbacks.OnRewardedHidden); });
    Subscribe(events.OnAdRevenuePaidEvent, [this](const std::string&, const AdInfo& info) {
        CallRevenue(callbacks.OnRewardedRevenuePaid, info.revenue);
    });
    rewardedInitialized = true;
}

bool MaxSdkWrapper::InterstitialReady() {
    // The flag is set only after the id was found filled, so testing it first guards the
    // dereference.
    return interstitialInitialized && MaxSdk::IsInterstitialReady(*interstitialUnitId);
}

bool MaxSdkWrapper::RewardedReady() {
    return rewardedInitialized && MaxSdk::IsRewardedAdReady(*rewardedUnitId);
}

void MaxSdkWrapper::LoadInterstitial() {
    if (interstitialInitialized)
        MaxSdk::LoadInterstitial(*interstitialUnitId);
}

void MaxSdkWrapper::LoadRewarded() {
    if (rewardedInitialized)
        MaxSdk::LoadRewardedAd(*rewardedUnitId);
}

void MaxSdkWrapper::ShowInterstitial() {
    // With no ad ready, the load-failed callback stands in for a show. The owner can therefore
    // receive it without having asked for a load.
    if (!InterstitialReady()) {
        Call(callbacks.OnInterstitialLoadFailed);
        return;
    }
    Log::Info("MaxSdkWrapper.ShowInterstitial");
    MaxSdk::ShowInterstitial(*interstitialUnitId);
}

void MaxSdkWrapper::ShowRewarded() {
    // As for interstitials, a missing ad is reported as a failed load.
    if (!RewardedReady()) {
        Call(callbacks.OnRewardedLoadFailed);
        return;
    }
    Log::Info("MaxSdkWrapper.ShowRewarded");
    MaxSdk::ShowRewardedAd(*rewardedUnitId);
}

bool MaxSdkWrapper::StartBanner() {
    if (!sdkInitialized || !Filled(bannerUnitId))
        return false;
    // Repeated calls create and show the banner again but subscribe once; a second set of handlers
    // would report each click and payment twice.
    if (!_bannerSubscribed) {
        _bannerSubscribed = true;
        auto& events = MaxSdk::Banner;
        Subscribe(events.OnAdClickedEvent,
                  [this](const std::string&, const AdInfo&) { Call(callbacks.OnBannerClicked); });
        Subscribe(events.OnAdLoadedEvent,
                  [this](const std::string&, const AdInfo&) { Call(callbacks.OnBannerLoaded); });
        Subscribe(events.OnAdRevenuePaidEvent, [this](const std::string&, const AdInfo& info) {
            CallRevenue(callbacks.OnBannerRevenuePaid, info.revenue);
        });
    }
    MaxSdk::CreateBanner(*bannerUnitId, engine::sdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor(*bannerUnitId, engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
    MaxSdk::ShowBanner(*bannerUnitId);
    return false;
}

void MaxSdkWrapper::HideBanner() {
    if (sdkInitialized && Filled(bannerUnitId))
        MaxSdk::HideBanner(*bannerUnitId);
}

void MaxSdkWrapper::ShowMediationDebugger() {
    if (sdkInitialized)
        MaxSdk::ShowMediationDebugger();
}

}  // namespace Pelto
