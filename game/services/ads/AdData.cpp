#include "services/ads/AdData.h"

bool AdData::RequestInterstitial() const {
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                    _interstitialTime);
    return elapsed.count() > _interstitialDuration;
}

void AdData::OnCompleteShowInterstitial() {
    _interstitialTime = std::chrono::steady_clock::now();
}
