#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/MaxSdkWrapperBase.h"

namespace Pelto {

// The callback interface over the ad SDK. The user's consent is recorded in the SDK only once
// the user has accepted the consent dialog (AcceptUserConsent); until then it stays unset.
class MaxSdkWrapper : public MaxSdkWrapperBase {
public:
    MaxSdkWrapper(Callbacks callbacks, const std::string& sdkKey, const std::string& interstitialUnitId,
                  const std::string& rewardedUnitId, const std::string& bannerUnitId);
    ~MaxSdkWrapper() override;
    MaxSdkWrapper(const MaxSdkWrapper&) = delete;
    MaxSdkWrapper& operator=(const MaxSdkWrapper&) = delete;

    void Start() override;
    bool StartBanner() override;
    void HideBanner() override;
    bool SdkReady() override { return sdkInitialized; }
    std::optional<bool> NeedsGdprConsent() const override { return needsConsentDialog; }
    bool InterstitialReady() override;
    bool RewardedReady() override;
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void ShowMediationDebugger() override;

    // The user accepted the consent dialog: from now on (and at Start) the SDK records consent.
    void AcceptUserConsent();

    bool sdkInitialized = false;
    bool interstitialInitialized = false;
    bool rewardedInitialized = false;
    std::optional<std::string> interstitialUnitId;
    std::optional<std::string> rewardedUnitId;
    std::optional<std::string> bannerUnitId;
    std::optional<bool> needsConsentDialog;

private:
    void InitializeInterstitial();
    void InitializeRewarded();
    void RecordConsentIfAccepted();
    template <typename Event, typename Handler>
    void Subscribe(Event& event, Handler handler);

    bool _userAccepted = false;
    bool _bannerSubscribed = false;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace Pelto
