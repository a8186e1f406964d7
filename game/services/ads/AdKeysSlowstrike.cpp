/*
 * Reads the game's ad keys from a JSON file while the object is constructed and keeps the values
 * whose form is right. The text has to pass a series of checks (readable, not nested too deeply, a
 * JSON object); failing one logs an error and returns with every key still none. After that each
 * known setting is judged by itself, so one bad value does not cost the others. The file path must
 * be set before the object is made, since nothing reads it again later.
 */
#include "services/ads/AdKeysSlowstrike.h"

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/runtime/Files.h"
#include "engine/runtime/JsonLimits.h"
#include "engine/runtime/Log.h"

namespace {

using Json = nlohmann::json;
using Value = Pelto::AdKeys::Value;

bool All(const std::string& text, const std::function<bool(char)>& allowed) {
    for (char c : text)
        if (!allowed(c))
            return false;
    return true;
}

bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool LowerHex(char c) {
    return Digit(c) || (c >= 'a' && c <= 'f');
}

// The forms the ad network hands its keys out in.
bool SdkKeyForm(const std::string& v) {
    return v.size() == 86 && All(v, [](char c) { return Letter(c) || Digit(c) || c == '_' || c == '-'; });
}
// An empty text passes too and is stored as such; AdKeys::IsEmpty treats it like none.
bool AdUnitIdForm(const std::string& v) {
    return v.empty() || (v.size() == 16 && All(v, LowerHex));
}
bool AppTokenForm(const std::string& v) {
    return v.size() == 12 && All(v, [](char c) { return (c >= 'a' && c <= 'z') || Digit(c); });
}

struct Setting {
    const char* name;
    bool (*form)(const std::string&);
    const char* formText;
    Value* target;
};

}  // namespace

AdKeysSlowstrike::AdKeysSlowstrike() {
    const std::string where =
        "[AdKeysSlowstrike] " + (settingsFile.empty() ? std::string("(no file)") : settingsFile);
    std::optional<std::string> text;
    try {
        if (!settingsFile.empty())
            text = engine::files::ReadText(settingsFile);
    } catch (const std::exception& error) {
        engine::Log::Error("[AdKeysSlowstrike] " + std::string(error.what()) + "; ads stay off");
        return;
    }
    // No text means either that no file was set or that ReadText gave none.
    if (!text) {
        engine::Log::Error(where + ": the ad keys cannot be read; ads stay off");
        return;
    }
    if (!engine::JsonDepthWithin(*text)) {
        engine::Log::Error(where + ": nested deeper than " + std::to_string(engine::kMaxJsonDepth) +
                           " levels; ads stay off");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next check covers broken JSON as well as a top-level array or number.
    Json root = Json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Error(where + ": not a JSON object; ads stay off");
        return;
    }
    Setting settings[] = {
        {"MaxSdkKey", SdkKeyForm, "86 letters, digits, '_' or '-'", &_maxSdkKey},
        {"MaxInterstitialAdUnitId", AdUnitIdForm, "16 lower-case hexadecimal digits or empty",
         &_maxInterstitialAdUnitId},
        {"MaxRewardedAdUnitId", AdUnitIdForm, "16 lower-case hexadecimal digits or empty",
         &_maxRewardedAdUnitId},
        {"MaxBannerAdUnitId", AdUnitIdForm, "16 lower-case hexadecimal digits or empty", &_maxBannerAdUnitId},
        {"AdjustAppToken", AppTokenForm, "12 lower-case letters or digits", &_adjustAppToken},
    };
    for (const Setting& setting : settings) {
        auto found = root.find(setting.name);
        if (found == root.end())
            continue;
        // The type is tested first because get<std::string>() throws on a number or null. A
        // refused setting leaves its target at none.
        if (!found->is_string() || !setting.form(found->get<std::string>())) {
            engine::Log::Error(where + ": \"" + setting.name + "\" must be " + setting.formText);
            continue;
        }
        *setting.target = found->get<std::string>();
    }
    // The comparison is exact, so a misspelled name such as "maxSdkKey" is reported here; the
    // settings read above stay in force.
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (const Setting& setting : settings)
            known = known || key == setting.name;
        if (!known)
            engine::Log::Error(where + ": \"" + key + "\" is not an ad key setting");
    }
}
