/*
 * Carries one set of ad keys handed in at construction and returns it unchanged through the AdKeys
 * getters, with no check of their form. AdKeys::Instantiate excludes this class, so an object of
 * it has to be constructed directly.
 */
#pragma once

#include "services/ads/AdKeys.h"

namespace Pelto {

// Keys given by whoever constructs it; it has no app token for the second attribution SDK.
class AdKeysManual : public AdKeys {
public:
    // None stays none and empty stays empty, so a caller can still tell a missing key from an ad
    // kind switched off.
    AdKeysManual(Value maxSdkKey, Value maxInterstitialAdUnitId, Value maxRewardedAdUnitId,
                 Value maxBannerAdUnitId, Value tenjinApiKey)
        : _maxSdkKey(std::move(maxSdkKey)),
          _maxInterstitialAdUnitId(std::move(maxInterstitialAdUnitId)),
          _maxRewardedAdUnitId(std::move(maxRewardedAdUnitId)),
          _maxBannerAdUnitId(std::move(maxBannerAdUnitId)),
          _tenjinApiKey(std::move(tenjinApiKey)) {}

    Value MaxSdkKey() const override { return _maxSdkKey; }
    Value MaxInterstitialAdUnitId() const override { return _maxInterstitialAdUnitId; }
    Value MaxRewardedAdUnitId() const override { return _maxRewardedAdUnitId; }
    Value MaxBannerAdUnitId() const override { return _maxBannerAdUnitId; }
    Value TenjinApiKey() const override { return _tenjinApiKey; }

private:
    Value _maxSdkKey;
    Value _maxInterstitialAdUnitId;
    Value _maxRewardedAdUnitId;
    Value _maxBannerAdUnitId;
    Value _tenjinApiKey;
};

}  // namespace Pelto
