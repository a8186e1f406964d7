/*
 * Turns the JSON text of an ad network settings file into a checked AdNetworkSettings. Load reads
 * the file and passes its text to Parse, which starts from the defaults and sends each key's value
 * through a helper for its kind: rate, seconds, plain number or consent state. The first bad value
 * or unknown key ends the parse through Fail, so a caller gets either complete settings or an
 * exception, not a half-filled result.
 */
#include "engine/sdk/AdNetworkSettings.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/runtime/Files.h"
#include "engine/runtime/JsonLimits.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::json;

// Builds messages such as: ads.json: "fillRate" must be a number. Being [[noreturn]], it lets the
// helpers carry on after a check without an else, and lets ConsentState end without a return.
[[noreturn]] void Fail(const std::string& source, const std::string& key, const std::string& problem) {
    throw AdNetworkSettingsError(source + ": \"" + key + "\" " + problem);
}

// The finite check matters to the callers: NaN would pass the range comparisons in Rate and
// Seconds, since each of them is false for it.
double Number(const Json& value, const std::string& source, const std::string& key) {
    if (!value.is_number())
        Fail(source, key, "must be a number");
    double number = value.get<double>();
    if (!std::isfinite(number))
        Fail(source, key, "must be finite");
    return number;
}

float Rate(const Json& value, const std::string& source, const std::string& key) {
    double rate = Number(value, source, key);
    // Both ends are allowed: 0 and 1 pass, 1.01 fails. The check is made on the double, before
    // narrowing to float could round a value just above 1 down to 1.
    if (rate < 0.0 || rate > 1.0)
        Fail(source, key, "must lie in [0, 1], got " + JsonExcerpt(value));
    return static_cast<float>(rate);
}

// Callers pass negativeAllowed for adDuration and closeButtonDelay, where a negative number has a
// meaning of its own; a delay such as loadLatency of -1 is refused.
float Seconds(const Json& value, const std::string& source, const std::string& key, bool negativeAllowed) {
    double seconds = Number(value, source, key);
    if (!negativeAllowed && seconds < 0.0)
        Fail(source, key, "must not be negative, got " + JsonExcerpt(value));
    return static_cast<float>(seconds);
}

// Matches the exact spelling ToString gives, so "applies" and the number 1 are both refused. A new
// state has to be added to this list, to ToString and to the message below.
ConsentDialogState ConsentState(const Json& value, const std::string& source, const std::string& key) {
    for (auto state :
         {ConsentDialogState::Unknown, ConsentDialogState::Applies, ConsentDialogState::DoesNotApply})
        if (value.is_string() && value.get<std::string>() == ToString(state))
            return state;
    Fail(source, key, "must be \"Unknown\", \"Applies\" or \"DoesNotApply\", got " + JsonExcerpt(value));
}

}  // namespace

// Unknown leaves the switch for the last return, which also answers for a value outside the
// enumerators.
const char* ToString(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
        case ConsentDialogState::Unknown:
            break;
    }
    return "Unknown";
}

AdNetworkSettings AdNetworkSettings::Parse(const std::string& text, const std::string& source) {
    Json root;
    try {
        root = ParseJson(text);
    } catch (const Json::exception& error) {
        // Not only syntax: a number too large for a double is refused by the parser as well.
        throw AdNetworkSettingsError(source + ": not JSON (" + error.what() + ")");
    }
    if (!root.is_object())
        throw AdNetworkSettingsError(source + ": must hold a JSON object");
    // Keys absent from the file keep the defaults of the struct: {"fillRate": 0.5} changes that
    // one field, and {} changes nothing.
    AdNetworkSettings settings;
    for (const auto& [key, value] : root.items()) {
        if (key == "initializationDelay")
            settings.initializationDelay = Seconds(value, source, key, false);
        else if (key == "fillRate")
            settings.fillRate = Rate(value, source, key);
        else if (key == "loadLatency")
            settings.loadLatency = Seconds(value, source, key, false);
        else if (key == "displayFailureRate")
            settings.displayFailureRate = Rate(value, source, key);
        else if (key == "revenuePerImpression") {
            // Kept as a double and checked here, because Number itself accepts negatives; there is
            // no upper limit.
            settings.revenuePerImpression = Number(value, source, key);
            if (settings.revenuePerImpression < 0.0)
                Fail(source, key, "must not be negative, got " + JsonExcerpt(value));
        } else if (key == "countryCode") {
            if (!value.is_string())
                Fail(source, key, "must be a text");
            settings.countryCode = value.get<std::string>();
        } else if (key == "consentDialogState")
            settings.consentDialogState = ConsentState(value, source, key);
        else if (key == "adDuration")
            settings.adDuration = Seconds(value, source, key, true);
        else if (key == "closeButtonDelay")
            settings.closeButtonDelay = Seconds(value, source, key, true);
        else if (key == "rewardRate")
            settings.rewardRate = Rate(value, source, key);
        else if (key == "seed") {
            // The parser stores a whole number without a sign as unsigned, so 7 passes while -1,
            // 7.0 and "7" are refused.
            if (!value.is_number_unsigned())
                Fail(source, key, "must be a whole number of at least 0");
            settings.seed = value.get<std::uint64_t>();
        } else
            Fail(source, key, "is not a setting of the ad network");
    }
    return settings;
}

AdNetworkSettings AdNetworkSettings::Load(const std::filesystem::path& path) {
    std::optional<std::string> text;
    try {
        text = files::ReadText(path);
    } catch (const std::exception& error) {
        // Rethrown as the settings error, so that callers can catch one type for a failed read and
        // for bad content.
        throw AdNetworkSettingsError(error.what());
    }
    if (!text)
        throw AdNetworkSettingsError(path.string() + ": cannot be read");
    return Parse(*text, path.string());
}

}  // namespace engine::sdk
