#pragma once

#include <string>

#include "Engine.h"

namespace Pelto {
class FirebaseWrapper;
}

namespace Pelto::HyperCasual {

class SystemService;

// Interstitial and rewarded ads, driven by the system service. No ad network is wired in yet:
// the service starts at once, outside China and with consent given, never has an ad ready, and
// its show routines end in the step they start without showing anything.
class AdService : public Behaviour {
public:
    static void DescribeType(TypeBuilder<AdService>&) {}

    // An ad is on screen; play time is not counted meanwhile.
    bool Playing = false;
    bool LastAdShown = false;
    bool LastRewardedReceived = false;
    bool IsInChina = false;
    bool NeedGdprDialog = false;

    bool InterstitialReady() const { return false; }
    bool RewardedReady() const { return false; }

    Routine CoStart(SystemService* systemService, Pelto::FirebaseWrapper* firebase);
    void ManualUpdate() {}
    Routine CoShowInterstitial();
    Routine CoShowRewarded();
    void LoadRewarded() {}
    void ShowMediationDebugger();
    // Without an attribution key there is nobody to tell.
    void TryUpdateConversionValue(int /*interstitialCount*/, int /*rewardedCount*/,
                                  const std::string& /*firstOpenTime*/) {}

private:
    Ref<SystemService> _systemService;
    Pelto::FirebaseWrapper* _firebase = nullptr;
};

}  // namespace Pelto::HyperCasual
