/*
 * Paces interstitials by whole seconds: at interval 0, 0.9 s is refused and 1 s passes.
 */
#include "services/ads/AdData.h"

bool AdData::RequestInterstitial(Clock::time_point now) const {
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - _interstitialTime);
    return elapsed.count() > _interstitialDuration;
}
