#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "services/ads/AdKeys.h"

namespace engine {
class Button;
}
namespace Pelto {
class FirebaseWrapper;
}

namespace Pelto::HyperCasual {

class SystemService;

// Keeps one interstitial and one rewarded ad loaded through the ad SDK and shows them from step
// routines that end when the ad is over. Failed loads are retried on a growing back-off; an ad
// that never closes can be left by the emergency next button. Revenue and display failures go to
// analytics. At start-up it decides whether the user is in China and whether the consent dialog
// is needed, and during the first day it sends the attribution SDK a conversion value.
//
// Each ad kind's load state lives in one timer T: ready (T at the largest float), queued (a load
// is asked for when T has counted down to 0), loading (T = 0, readiness is polled) or idle (T at
// the most negative float). Everything runs on unscaled time, so slow motion never slows ads.
class AdService : public Behaviour {
public:
    static void DescribeType(TypeBuilder<AdService>& t);

    // Scene settings.
    float emergencyNextButtonWaitTime = 5.0f;
    float checkLoadStateInterval = 1.0f;
    Ref<engine::Button> emergencyNextButton;

    static constexpr float kReady = std::numeric_limits<float>::max();
    static constexpr float kIdle = std::numeric_limits<float>::lowest();
    static constexpr float kQueueNow = 0.001f;

    // Waits for the SDK to be initialised, then registers for its events, queues the first
    // interstitial and reads the country and the consent state.
    Routine CoStart(SystemService* systemService, Pelto::FirebaseWrapper* firebase);
    // Once per frame.
    void ManualUpdate();
    Routine CoShowInterstitial();
    Routine CoShowRewarded();
    void LoadRewarded();
    void ShowMediationDebugger();
    void OnClickEmergencyNextButton();

    // An ad is on screen; the system service does not count play time meanwhile.
    bool Playing = false;
    // The last show ended with the ad closed (or left by the emergency button).
    bool LastAdShown = false;
    bool LastRewardedReceived = false;
    // Decided at start-up from the SDK's country code and consent state.
    bool IsInChina = false;
    bool NeedGdprDialog = false;

    bool InterstitialReady() const { return IsReady(_interstitialLoadTimer); }
    bool RewardedReady() const { return IsReady(_rewardedLoadTimer); }
    bool IsInterstitialQueued() const { return IsQueued(_interstitialLoadTimer); }
    bool IsRewardedQueued() const { return IsQueued(_rewardedLoadTimer); }
    bool IsInterstitialLoading() const { return IsLoading(_interstitialLoadTimer); }
    bool IsRewardedLoading() const { return IsLoading(_rewardedLoadTimer); }
    float interstitialLoadTimer() const { return _interstitialLoadTimer; }
    float rewardedLoadTimer() const { return _rewardedLoadTimer; }
    int interstitialLoadFailCount() const { return _interstitialLoadFailCount; }
    int rewardedLoadFailCount() const { return _rewardedLoadFailCount; }
    const AdKeys* adKeys() const { return _adKeys.get(); }

    // Sends the conversion value for the ads seen so far, during the first day after install.
    void TryUpdateConversionValue(int interstitialCount, int rewardedCount,
                                  const std::string& firstOpenTimeStr);
    static int CalcConversionValue(int interstitialCount, int rewardedCount);

    // Whether the SDK's country code places the user in China.
    static bool CountryIsChina(const std::string& countryCode);

protected:
    void OnDestroy() override;

private:
    enum class Kind { Interstitial, Rewarded };

    static bool IsReady(float t) { return t > 1e10f; }
    static bool IsQueued(float t) { return t > -1e10f && t < 1e10f; }
    static bool IsLoading(float t) { return t > -1e10f && t <= 0.0f; }

    void RegisterSdkEvents();
    void UnregisterSdkEvents();
    void DecideCountryAndConsent();
    Routine CoWaitAd();
    void SetEmergencyButtonShown(bool shown);
    void RequestLoad(Kind kind);
    void CheckLoadState(Kind kind);
    void OnLoadFailed(Kind kind);
    AdKeys::Value UnitId(Kind kind) const;
    float& Timer(Kind kind) {
        return kind == Kind::Interstitial ? _interstitialLoadTimer : _rewardedLoadTimer;
    }
    int& FailCount(Kind kind) {
        return kind == Kind::Interstitial ? _interstitialLoadFailCount : _rewardedLoadFailCount;
    }

    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    void OnRewardedDisplayFailed();
    void OnRewardedHidden();
    void OnRevenuePaid(const std::string& placement, double revenue);

    SystemService* _systemService = nullptr;
    Pelto::FirebaseWrapper* _firebase = nullptr;
    std::shared_ptr<AdKeys> _adKeys;
    int _interstitialLoadFailCount = 0;
    int _rewardedLoadFailCount = 0;
    float _interstitialLoadTimer = kIdle;
    float _rewardedLoadTimer = kIdle;
    float _loadStateCheckTimer = 0.0f;
    // Removes this service's handlers from the SDK's events.
    std::vector<std::function<void()>> _unregister;
};

// The advertiser-tracking switch of one mediated network; on this platform it only logs.
void FBAdSettingsBridgeSetAdvertiserTrackingEnabled(bool enabled);

}  // namespace Pelto::HyperCasual
