#pragma once

#include <chrono>

// The pacing record of interstitials between level attempts.
class AdData {
public:
    // A monotonic clock, so that a change of the device's clock neither blocks nor forces an ad.
    using Clock = std::chrono::steady_clock;

    AdData() = default;
    // A record whose last interstitial ended at the given time.
    explicit AdData(Clock::time_point interstitialTime) : _interstitialTime(interstitialTime) {}

    // True once more whole seconds than the interval have passed since the last interstitial.
    bool RequestInterstitial() const { return RequestInterstitial(Clock::now()); }
    bool RequestInterstitial(Clock::time_point now) const;
    void OnCompleteShowInterstitial() { OnCompleteShowInterstitial(Clock::now()); }
    void OnCompleteShowInterstitial(Clock::time_point now) { _interstitialTime = now; }
    // The interval, in whole seconds, that must have passed (more than it) since the last one.
    int interstitialDuration() const { return _interstitialDuration; }
    void SetInterstitialDuration(int seconds) { _interstitialDuration = seconds; }

private:
    Clock::time_point _interstitialTime = Clock::now();
    int _interstitialDuration = 0;
};
