#pragma once

#include <functional>
#include <optional>

namespace Pelto {

// A callback-based ad interface: load, show and the banner, with the outcome reported through
// callbacks. One implementation runs over the ad SDK, the other imitates it on screen.
class MaxSdkWrapperBase {
public:
    using Callback = std::function<void()>;
    using RevenueCallback = std::function<void(double revenue)>;
    struct Callbacks {
        Callback OnBannerLoaded;
        Callback OnBannerClicked;
        RevenueCallback OnBannerRevenuePaid;
        Callback OnInterstitialLoadFailed;
        Callback OnInterstitialFailedToDisplay;
        Callback OnInterstitialDisplayed;
        Callback OnInterstitialClicked;
        Callback OnInterstitialHidden;
        RevenueCallback OnInterstitialRevenuePaid;
        Callback OnRewardedLoadFailed;
        Callback OnRewardedFailedToDisplay;
        Callback OnRewardedDisplayed;
        Callback OnRewardedClicked;
        Callback OnRewardedReceivedReward;
        Callback OnRewardedHidden;
        RevenueCallback OnRewardedRevenuePaid;
    };

    Callbacks callbacks;

    virtual ~MaxSdkWrapperBase() = default;
    virtual void Start() = 0;
    virtual bool StartBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool SdkReady() = 0;
    virtual std::optional<bool> NeedsGdprConsent() const = 0;
    virtual bool InterstitialReady() = 0;
    virtual bool RewardedReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    // Once per frame, when the owner calls it.
    virtual void Update() {}
    virtual void ShowMediationDebugger() {}

protected:
    static void Call(const Callback& callback) {
        if (callback)
            callback();
    }
    // Revenue callbacks hear only of revenue that was earned.
    static void CallRevenue(const RevenueCallback& callback, double revenue) {
        if (callback && revenue > 0.0)
            callback(revenue);
    }
};

}  // namespace Pelto
