#pragma once

#include <chrono>

// The pacing record of interstitials between level attempts.
class AdData {
public:
    // True once more whole seconds than the interval have passed since the last interstitial.
    bool RequestInterstitial() const;
    void OnCompleteShowInterstitial();

private:
    std::chrono::steady_clock::time_point _interstitialTime = std::chrono::steady_clock::now();
    int _interstitialDuration = 0;
};
