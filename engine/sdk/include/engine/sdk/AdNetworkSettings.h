#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::sdk {

// What the ad network tells the SDK about consent rules where the user is.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
const char* ToString(ConsentDialogState state);

// A settings file that cannot be read or holds a value that cannot work.
class AdNetworkSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the simulated ad network behaves. There is no ad network on this machine: the mediation
// stand-in answers loads, shows ads and pays revenue as these settings say. Times are real
// (unscaled) seconds; rates are probabilities in [0, 1].
struct AdNetworkSettings {
    float initializationDelay = 1.0f;
    // The share of loads that get an ad; the rest fail with "no fill".
    float fillRate = 1.0f;
    float loadLatency = 1.0f;
    // The share of shows that fail instead of putting the ad on screen.
    float displayFailureRate = 0.0f;
    // Revenue of one impression, in dollars.
    double revenuePerImpression = 0.002;
    // The country the network places the device in (what the SDK configuration reports).
    std::string countryCode = "JP";
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    // A full-screen ad closes by itself after this long; 0 or less: only its close button ends it.
    float adDuration = 3.0f;
    // The ad's close button appears after this long; less than 0: the ad has no close button.
    float closeButtonDelay = 1.5f;
    // The share of rewarded ads watched to the end that grant their reward.
    float rewardRate = 1.0f;
    std::uint64_t seed = 1;

    // Reads a JSON object whose keys are the field names above (any of them may be missing;
    // unknown keys are refused, so a misspelt setting does not pass unnoticed). Errors name the
    // file and the key.
    static AdNetworkSettings Load(const std::filesystem::path& path);
    static AdNetworkSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace engine::sdk
