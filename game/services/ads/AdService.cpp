/*
 * Loads and shows interstitial and rewarded ads and reports what they earn. CoStart waits for the
 * ad SDK, fetches the keys, hooks up the SDK events and settles the consent question; until the
 * keys are there, ManualUpdate does nothing. From then on one timer per ad kind drives loading:
 * ManualUpdate counts it down, sends the request and polls for readiness, while the event handlers
 * queue the next load or a retry. The show routines share the Playing flag with those handlers: a
 * routine sets it and waits, and a handler or the emergency button clears it to let the routine go
 * on.
 */
#include "services/ads/AdService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "services/ads/ConsentState.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"
#include "services/system/DateTimeText.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {
namespace {

using engine::sdk::AdInfo;
using engine::sdk::ErrorInfo;
using engine::sdk::MaxSdk;
using engine::sdk::Reward;

constexpr int kMaxConversionValue = 63;
constexpr int kMaxBackOffExponent = 6;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Adds a handler to an SDK event and remembers how to take it off again.
template <typename Event, typename Handler>
void Subscribe(Event& event, Handler handler, std::vector<std::function<void()>>& unregister) {
    int id = event.Add(std::move(handler));
    // The event is held by reference and the id by value, so the event must outlive the list of
    // removers.
    unregister.push_back([&event, id] { event.Remove(id); });
}

}  // namespace

void FBAdSettingsBridgeSetAdvertiserTrackingEnabled(bool) {
    Log::Info("Dummy of FBAdSettingsBridgeSetAdvertiserTrackingEnabled() called.");
}

void AdService::DescribeType(TypeBuilder<AdService>& t) {
    t.Field("emergencyNextButtonWaitTime", &AdService::emergencyNextButtonWaitTime)
        .Within(0.0, engine::kMaxContentSeconds)
        .Field("checkLoadStateInterval", &AdService::checkLoadStateInterval)
        .Field("emergencyNextButton", &AdService::emergencyNextButton);
}

void AdService::OnDestroy() {
    UnregisterSdkEvents();
}

// The steps after the wait depend on their order: RegisterSdkEvents reads the keys without a null
// check, so they have to be fetched first.
Routine AdService::CoStart(SystemService* systemService, Pelto::FirebaseWrapper* firebase) {
    _rewardedLoadTimer = kIdle;
    _systemService = systemService;
    if (emergencyNextButton) {
        // The listener may outlive this component, so it holds a Ref and tests it before the call.
        Ref<AdService> self(this);
        emergencyNextButton->onClick.AddListener([self] {
            if (self)
                self->OnClickEmergencyNextButton();
        });
    }
    SetEmergencyButtonShown(false);
    _firebase = firebase;
    _loadStateCheckTimer = checkLoadStateInterval;

    while (!MaxSdk::IsInitialized())
        co_yield nullptr;

    // An exception here is logged and the start goes on; otherwise the keys would never be fetched
    // and no ad would load.
    try {
        Log::Info("Call FBAdSettingsBridgeSetAdvertiserTrackingEnabled()");
        FBAdSettingsBridgeSetAdvertiserTrackingEnabled(false);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    _adKeys = AdKeys::Instantiate();
    RegisterSdkEvents();
    DecideCountryAndConsent();
}

// Hooks up only the ad kinds that have a unit id. Old handlers are taken off first, so a second
// call does not report each event twice. The handlers capture a plain this, which is why OnDestroy
// has to remove them.
void AdService::RegisterSdkEvents() {
    UnregisterSdkEvents();
    if (!AdKeys::IsEmpty(_adKeys->MaxBannerAdUnitId()))
        Subscribe(
            MaxSdk::Banner.OnAdRevenuePaidEvent,
            [this](const std::string&, const AdInfo& info) { OnRevenuePaid("banner", info.revenue); },
            _unregister);
    if (!AdKeys::IsEmpty(_adKeys->MaxInterstitialAdUnitId())) {
        auto& events = MaxSdk::Interstitial;
        Subscribe(
            events.OnAdDisplayFailedEvent,
            [this](const std::string&, const ErrorInfo&, const AdInfo&) { OnInterstitialDisplayFailed(); },
            _unregister);
        Subscribe(
            events.OnAdHiddenEvent, [this](const std::string&, const AdInfo&) { OnInterstitialHidden(); },
            _unregister);
        Subscribe(
            events.OnAdRevenuePaidEvent,
            [this](const std::string&, const AdInfo& info) { OnRevenuePaid("interstitial", info.revenue); },
            _unregister);
        Subscribe(
            events.OnAdLoadFailedEvent,
            [this](const std::string&, const ErrorInfo&) { OnLoadFailed(Kind::Interstitial); }, _unregister);
        // The first interstitial is queued right away, whereas a rewarded ad waits until
        // LoadRewarded is called.
        _interstitialLoadTimer = kQueueNow;
    }
    if (!AdKeys::IsEmpty(_adKeys->MaxRewardedAdUnitId())) {
        auto& events = MaxSdk::Rewarded;
        Subscribe(
            events.OnAdDisplayFailedEvent,
            [this](const std::string&, const ErrorInfo&, const AdInfo&) { OnRewardedDisplayFailed(); },
            _unregister);
        Subscribe(
            events.OnAdHiddenEvent, [this](const std::string&, const AdInfo&) { OnRewardedHidden(); },
            _unregister);
        Subscribe(
            events.OnAdRevenuePaidEvent,
            [this](const std::string&, const AdInfo& info) { OnRevenuePaid("rewarded", info.revenue); },
            _unregister);
        Subscribe(
            events.OnAdReceivedRewardEvent,
            [this](const std::string&, const Reward&, const AdInfo&) { LastRewardedReceived = true; },
            _unregister);
        Subscribe(
            events.OnAdLoadFailedEvent,
            [this](const std::string&, const ErrorInfo&) { OnLoadFailed(Kind::Rewarded); }, _unregister);
    }
}

void AdService::UnregisterSdkEvents() {
    for (auto& remove : _unregister)
        remove();
    // Emptying the list makes a repeated call harmless, as when OnDestroy follows an earlier
    // removal.
    _unregister.clear();
}

bool AdService::CountryIsChina(const std::string& countryCode) {
    std::string code = countryCode;
    // The parameter is unsigned char because toupper is undefined for negative char values.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    return code.find("CN") != std::string::npos || code.find("CHN") != std::string::npos ||
           code.find("CHINA") != std::string::npos;
}

void AdService::DecideCountryAndConsent() {
    engine::sdk::SdkConfiguration configuration = MaxSdk::GetSdkConfiguration();
    std::string code = configuration.countryCode;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    IsInChina = CountryIsChina(code);
    Log::Info("CountryCode: " + code + " isInChina=" + TrueFalse(IsInChina));

    // Either answer is kept: a player who declined is not asked again at every start.
    NeedGdprDialog = false;
    if (MaxSdk::IsUserConsentSet())
        return;
    NeedGdprDialog = configuration.consentDialogState == engine::sdk::ConsentDialogState::Applies;
    Log::Info(std::string("ConsentDialogState: ") + engine::sdk::ToString(configuration.consentDialogState));
}

// Gives none until CoStart has fetched the keys, so callers can treat "not started" like "no
// unit".
AdKeys::Value AdService::UnitId(Kind kind) const {
    if (!_adKeys)
        return std::nullopt;
    return kind == Kind::Interstitial ? _adKeys->MaxInterstitialAdUnitId() : _adKeys->MaxRewardedAdUnitId();
}

void AdService::ManualUpdate() {
    // Nothing loads before the player has answered the consent question.
    if (!_adKeys || ConsentAnswerAwaited())
        return;
    float dt = Time::unscaledDeltaTime;
    // One ad kind per frame, rewarded first: a pending rewarded load holds the interstitial back.
    if (IsRewardedQueued()) {
        if (_rewardedLoadTimer > 0.0f) {
            _rewardedLoadTimer -= dt;
            if (_rewardedLoadTimer <= 0.0f)
                RequestLoad(Kind::Rewarded);
        }
    } else if (_interstitialLoadTimer > 0.0f && _interstitialLoadTimer < 1e10f) {
        _interstitialLoadTimer -= dt;
        if (_interstitialLoadTimer <= 0.0f)
            RequestLoad(Kind::Interstitial);
    }

    // No handler is registered for a finished load, so a loaded ad is noticed only by this poll. A
    // longer checkLoadStateInterval therefore delays the moment an ad counts as ready.
    _loadStateCheckTimer -= dt;
    if (_loadStateCheckTimer <= 0.0f) {
        if (IsRewardedLoading())
            CheckLoadState(Kind::Rewarded);
        if (IsInterstitialLoading())
            CheckLoadState(Kind::Interstitial);
        _loadStateCheckTimer = checkLoadStateInterval;
    }
}

// Runs when a countdown in ManualUpdate reaches zero. Offline it sends nothing and goes through
// OnLoadFailed, which sets the timer for the next try.
void AdService::RequestLoad(Kind kind) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // Offline the back-off restarts, so the load is tried again every 2 seconds.
        FailCount(kind) = 0;
        OnLoadFailed(kind);
        return;
    }
    std::string id = UnitId(kind).value_or("");
    if (kind == Kind::Interstitial)
        MaxSdk::LoadInterstitial(id);
    else
        MaxSdk::LoadRewardedAd(id);
    // At 0 neither countdown in ManualUpdate runs, so the request is not sent again until a
    // failure or a new queuing sets the timer.
    Timer(kind) = 0.0f;
    Log::Info(kind == Kind::Interstitial ? "LoadInterstitial" : "LoadRewarded");
}

void AdService::CheckLoadState(Kind kind) {
    AdKeys::Value id = UnitId(kind);
    if (AdKeys::IsEmpty(id))
        return;
    bool ready =
        kind == Kind::Interstitial ? MaxSdk::IsInterstitialReady(*id) : MaxSdk::IsRewardedAdReady(*id);
    // The timer stays as it is, so the next poll asks again.
    if (!ready)
        return;
    FailCount(kind) = 0;
    Timer(kind) = kReady;
}

// Sets the wait before the next try to 2 to the power of the failures in a row: 2, 4, 8, 16, 32
// and then 64 seconds from the sixth on. CheckLoadState resets the count once an ad is ready.
void AdService::OnLoadFailed(Kind kind) {
    int& count = FailCount(kind);
    ++count;
    float wait = std::ldexp(1.0f, std::min(count, kMaxBackOffExponent));
    Timer(kind) = wait;
    Log::Info(fmt::format(
        "{}{} t={}",
        kind == Kind::Interstitial ? "Interstitial Load Failed: " : "Rewarded Load Failed: ", count, wait));
}

void AdService::LoadRewarded() {
    Log::Info(fmt::format("LoadRewarded: {} {} T={}", TrueFalse(IsRewardedLoading()),
                          TrueFalse(RewardedReady()), _rewardedLoadTimer));
    if (RewardedReady() || IsRewardedLoading())
        return;
    // Without a rewarded unit (this game has none) nothing could ever load: queuing a load would
    // leave it "loading" for ever and hold the interstitial countdown behind it.
    if (AdKeys::IsEmpty(UnitId(Kind::Rewarded)))
        return;
    // This only queues; the request goes out from ManualUpdate, which also holds it back while the
    // consent answer is awaited.
    _rewardedLoadTimer = kQueueNow;
}

void AdService::ShowMediationDebugger() {
    MaxSdk::ShowMediationDebugger();
}

// Shows an interstitial if one is ready and ends when it is over; with none ready it ends without
// waiting. LastAdShown then tells whether an ad was shown. A call made while another ad plays
// returns at once and leaves that flag untouched.
Routine AdService::CoShowInterstitial() {
    if (Playing || ConsentAnswerAwaited())
        co_return;
    Playing = false;
    LastAdShown = false;
    AdKeys::Value id = UnitId(Kind::Interstitial);
    if (_adKeys && !AdKeys::IsEmpty(id) && InterstitialReady()) {
        // Set before the SDK call, so that a handler running inside that call can clear it and the
        // wait below ends at once.
        Playing = true;
        MaxSdk::ShowInterstitial(*id);
        co_yield CoWaitAd();
    }
    SetEmergencyButtonShown(false);
}

Routine AdService::CoShowRewarded() {
    if (Playing || ConsentAnswerAwaited())
        co_return;
    Playing = false;
    LastAdShown = false;
    // Cleared before each show, because OnRewardedHidden and OnRewardedDisplayFailed decide by it
    // whether to load again.
    LastRewardedReceived = false;
    AdKeys::Value id = UnitId(Kind::Rewarded);
    if (_adKeys && !AdKeys::IsEmpty(id) && RewardedReady()) {
        Playing = true;
        MaxSdk::ShowRewardedAd(*id);
        co_yield CoWaitAd();
    }
    SetEmergencyButtonShown(false);
}

// Waits until Playing is cleared by the hidden event, the display failure or the emergency button.
// The button appears after emergencyNextButtonWaitTime, so a player is not stuck if the SDK never
// reports the end. Unscaled time keeps this working while the game's time scale is 0.
Routine AdService::CoWaitAd() {
    float elapsed = 0.0f;
    while (Playing) {
        elapsed += Time::unscaledDeltaTime;
        if (elapsed >= emergencyNextButtonWaitTime)
            SetEmergencyButtonShown(true);
        co_yield nullptr;
    }
}

// Does nothing without a button, and calls SetActive only on a change, since CoWaitAd asks for it
// every frame once the wait has passed.
void AdService::SetEmergencyButtonShown(bool shown) {
    if (emergencyNextButton && emergencyNextButton->gameObject()->activeSelf() != shown)
        emergencyNextButton->gameObject()->SetActive(shown);
}

// Ends the wait in CoWaitAd and counts the ad as shown. It queues no load and does not notify the
// system service; the hidden event does both if it still arrives.
void AdService::OnClickEmergencyNextButton() {
    Playing = false;
    LastAdShown = true;
    SetEmergencyButtonShown(false);
}

// A watched ad counts toward the install's conversion value, which the system service keeps.
void AdService::OnInterstitialHidden() {
    Playing = false;
    LastAdShown = true;
    _interstitialLoadTimer = kQueueNow;
    if (_systemService)
        _systemService->OnInterstitialAdEnd();
}

// LastAdShown stays false from the start of the show, and the system service is not told, so a
// failed display does not count as a watched ad.
void AdService::OnInterstitialDisplayFailed() {
    if (_firebase)
        _firebase->AddErrorEvent("AddService.InterstitialDisplayFailed");
    Playing = false;
    _interstitialLoadTimer = kQueueNow;
}

void AdService::OnRewardedHidden() {
    Playing = false;
    // Reset first, because LoadRewarded returns early for an ad that is ready or loading.
    _rewardedLoadTimer = kIdle;
    // Only an ad closed without its reward is replaced at once; after a reward the next load waits
    // for a call to LoadRewarded.
    if (!LastRewardedReceived)
        LoadRewarded();
    LastAdShown = true;
    if (_systemService)
        _systemService->OnRewardedAdEnd();
}

void AdService::OnRewardedDisplayFailed() {
    if (_firebase)
        _firebase->AddErrorEvent("AddService.RewardedDisplayFailed");
    Playing = false;
    _rewardedLoadTimer = kIdle;
    if (!LastRewardedReceived)
        LoadRewarded();
}

void AdService::OnRevenuePaid(const std::string& placement, double revenue) {
    // Not for 0, a negative or a not-a-number revenue.
    if (!(revenue > 0.0) || !_firebase)
        return;
    _firebase->AddEvent("zp_revenue",
                        {FirebaseWrapper::Param("placement", std::optional<std::string>(placement)),
                         FirebaseWrapper::Param("revenue", revenue)});
}

// The attribution network takes 0 to 63; the value saturates there, whatever the counts, instead of
// wrapping when the float is rounded to an int.
int AdService::CalcConversionValue(int interstitialCount, int rewardedCount) {
    // A rewarded ad weighs 1.4 interstitials: 3 rewarded and 2 interstitials give 4.2 + 2 = 6.2,
    // sent as 6, while 2 rewarded alone give 2.8, sent as 3.
    float value = static_cast<float>(rewardedCount) * 1.4f + static_cast<float>(interstitialCount);
    if (!(value > 0.0f))
        return 0;
    // Tested before rounding, so a huge float never reaches lround; a value just below the limit,
    // such as 62.6, still rounds to 63 at most.
    if (value >= static_cast<float>(kMaxConversionValue))
        return kMaxConversionValue;
    return static_cast<int>(std::lround(value));
}

// Sends the conversion value only during the first 24 hours after the first open, and only if the
// keys hold an attribution key.
void AdService::TryUpdateConversionValue(int interstitialCount, int rewardedCount,
                                         const std::string& firstOpenTimeStr) {
    // A call before CoStart has fetched the keys makes a key object for this one use.
    AdKeys::Value key = _adKeys ? _adKeys->TenjinApiKey() : AdKeys::Instantiate()->TenjinApiKey();
    if (AdKeys::IsEmpty(key))
        return;
    // A time that cannot be parsed sends nothing. One that lies in the future gives a negative age
    // and passes the 24-hour test.
    auto firstOpen = ParseEnUsGeneralDateTime(firstOpenTimeStr);
    if (!firstOpen)
        return;
    // The first-open time is kept in UTC.
    if (std::chrono::system_clock::now() - *firstOpen >= std::chrono::hours(24))
        return;
    int value = CalcConversionValue(interstitialCount, rewardedCount);
    engine::sdk::Tenjin::GetInstance(*key).UpdatePostbackConversionValue(value);
    Log::Info("Update ConversionValue: " + std::to_string(value));
}

}  // namespace Pelto::HyperCasual
