#include "services/ads/AdService.h"

#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

Routine AdService::CoStart(SystemService* systemService, Pelto::FirebaseWrapper* firebase) {
    _systemService = systemService;
    _firebase = firebase;
    co_return;
}

Routine AdService::CoShowInterstitial() {
    if (Playing)
        co_return;
    Playing = false;
    LastAdShown = false;
}

Routine AdService::CoShowRewarded() {
    if (Playing)
        co_return;
    Playing = false;
    LastAdShown = false;
    LastRewardedReceived = false;
}

void AdService::ShowMediationDebugger() {
    Log::Info("[AdService.ShowMediationDebugger] no ad network to debug");
}

}  // namespace Pelto::HyperCasual
