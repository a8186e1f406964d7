#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Pelto {

// The ad SDK key, the ad unit ids and the attribution keys of one game; none in this base class.
// None and empty differ: an empty unit id switches its ad kind off on purpose.
class AdKeys {
public:
    using Value = std::optional<std::string>;
    virtual ~AdKeys() = default;

    virtual Value MaxSdkKey() const { return std::nullopt; }
    virtual Value MaxInterstitialAdUnitId() const { return std::nullopt; }
    virtual Value MaxRewardedAdUnitId() const { return std::nullopt; }
    virtual Value MaxBannerAdUnitId() const { return std::nullopt; }
    // The attribution key under which conversion values are sent.
    virtual Value TenjinApiKey() const { return std::nullopt; }
    virtual Value AdjustAppToken() const { return std::nullopt; }

    // The game's key object: the first declared derivative other than AdKeysManual.
    static std::shared_ptr<AdKeys> Instantiate();

    // True for none and for the empty text.
    static bool IsEmpty(const Value& value) { return !value || value->empty(); }
};

// Declares the key classes of the game, in source order (once, at start-up).
void DeclareAdKeysClasses();

}  // namespace Pelto
