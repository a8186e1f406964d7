#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/sdk/AdNetworkSettings.h"
#include "engine/sdk/SdkEvent.h"

namespace engine::sdk {

// What the SDK reports once it is initialised.
struct SdkConfiguration {
    std::string countryCode;
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// The ad an event is about. Only the revenue (dollars, 0 when unknown) carries a figure. An ad is
// personalised only when the user has given consent; otherwise the network serves a
// non-personalised one.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
    bool personalised = false;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The events of one full-screen ad format. Received-reward is raised for rewarded ads only.
struct FullScreenAdEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    SdkEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

struct BannerAdEvents {
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

// The ad-mediation SDK as the game sees it, over a simulated ad network (AdNetworkSettings):
// initialisation with a key, the configuration (country, consent-dialog state), the user's
// consent (kept in the preferences store, so it survives a restart), interstitial and rewarded
// ads by ad unit id, banners and a mediation debugger. Ads are full-screen canvases drawn over
// everything; they close by themselves after the ad's duration or by their close button. Without
// internet reachability every load fails. Every event is raised from Update on the main thread;
// once the SDK is initialised in a running scene, a scene object of its own calls Update each
// frame with the unscaled frame time. Keys and ad unit ids are never logged or shown whole.
class MaxSdk {
public:
    static inline SdkEvent<SdkConfiguration> OnSdkInitializedEvent;
    static inline FullScreenAdEvents Interstitial;
    static inline FullScreenAdEvents Rewarded;
    static inline BannerAdEvents Banner;

    // Error codes of the events.
    static constexpr int kNoFill = 204;
    static constexpr int kNoNetwork = -1009;
    static constexpr int kDisplayFailed = -23;
    static constexpr int kNotReady = -24;

    // The simulated network; takes effect for what happens from now on (the seed restarts).
    static void Configure(const AdNetworkSettings& settings);
    static const AdNetworkSettings& settings();
    // Starts the network's chances over for a run of the caller's own (a game's level attempt):
    // the settings' seed and `stream` together pick them, so the same pair plays out the same.
    static void Reseed(std::uint64_t stream);

    static void SetSdkKey(const std::string& sdkKey);
    // Starts the initialisation; it completes after the settings' delay. Without a key it
    // logs an error and never completes. Once initialised, a new call raises the initialised
    // event again in the next update.
    static void InitializeSdk();
    static bool IsInitialized();
    static SdkConfiguration GetSdkConfiguration();

    static void SetHasUserConsent(bool hasUserConsent);
    static bool HasUserConsent();
    static bool IsUserConsentSet();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "");

    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);

    static void ShowMediationDebugger();

    // Advances the simulated network by real seconds and raises what became due.
    static void Update(float unscaledDeltaTime);

    // What is on screen, and what a tap on it does (the canvases call these; so can tests).
    static bool IsShowingFullScreenAd();
    static bool IsCloseButtonShown();
    static void ClickAd();
    static void CloseAd();
    static bool IsBannerShown(const std::string& adUnitId);
    static Color BannerBackgroundColor(const std::string& adUnitId);
    static int BannerCount();
    static bool IsMediationDebuggerShown();
    static void CloseMediationDebugger();

    // Forgets everything but the stored consent (a new process): settings, key, ads, handlers.
    static void Reset();
};

}  // namespace engine::sdk
