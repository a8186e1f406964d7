#pragma once

#include <string>

#include "services/ads/AdKeys.h"

// This game's keys. They are settings of the game, read from a JSON file whose keys are the
// property names ("MaxSdkKey", "MaxInterstitialAdUnitId", "MaxRewardedAdUnitId",
// "MaxBannerAdUnitId", "AdjustAppToken"); the game sends no conversion values, so it has no
// attribution key. A value of the wrong form is refused with an error naming the file and the
// setting, never the value, and reads as none; so does every value when the file is missing.
class AdKeysSlowstrike : public Pelto::AdKeys {
public:
    // Where the keys are read from; set once at start-up.
    static inline std::string settingsFile;

    AdKeysSlowstrike();

    Value MaxSdkKey() const override { return _maxSdkKey; }
    Value MaxInterstitialAdUnitId() const override { return _maxInterstitialAdUnitId; }
    Value MaxRewardedAdUnitId() const override { return _maxRewardedAdUnitId; }
    Value MaxBannerAdUnitId() const override { return _maxBannerAdUnitId; }
    Value AdjustAppToken() const override { return _adjustAppToken; }

private:
    Value _maxSdkKey;
    Value _maxInterstitialAdUnitId;
    Value _maxRewardedAdUnitId;
    Value _maxBannerAdUnitId;
    Value _adjustAppToken;
};
