/*
 * Turns the system record into JSON text and back. FromJson parses the text, begins with a zeroed
 * record and hands each field to the Read overload for its type; a value of the wrong kind ends in
 * Wrong, whose exception discards the half-filled record. FromJson does not run Verify, so the
 * caller does that before using the record.
 */
#include "services/system/SaveData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/runtime/JsonLimits.h"

namespace Pelto::HyperCasual {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Wrong(const std::string& key, const char* expected, const Json& value) {
    throw std::runtime_error("SaveData field \"" + key + "\" should be " + expected + ", found " +
                             engine::JsonExcerpt(value));
}

void Read(const Json& json, const char* key, bool& value) {
    auto found = json.find(key);
    if (found == json.end())
        return;
    if (!found->is_boolean())
        Wrong(key, "true or false", *found);
    value = found->get<bool>();
}

void Read(const Json& json, const char* key, double& value) {
    auto found = json.find(key);
    if (found == json.end())
        return;
    if (!found->is_number())
        Wrong(key, "a number", *found);
    value = found->get<double>();
}

// A number beyond a float's range would become infinite and be saved as null, which no later start
// could read: it counts as no value, so Verify's repair applies and the rest of the record stays.
void Read(const Json& json, const char* key, float& value) {
    // Starts at 0, so a missing key sets the value to 0 here, where the other overloads leave it
    // as it was.
    double wide = 0.0;
    Read(json, key, wide);
    value = std::abs(wide) <= std::numeric_limits<float>::max() ? static_cast<float>(wide) : 0.0f;
}

void Read(const Json& json, const char* key, int& value) {
    auto found = json.find(key);
    if (found == json.end())
        return;
    // A number written with a decimal point, such as 1.0, is refused too.
    if (!found->is_number_integer())
        Wrong(key, "a whole number", *found);
    // Read at 64 bits first, so that 3000000000 is seen to be out of range instead of being cut to
    // some other int.
    auto wide = found->get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        Wrong(key, "a 32-bit whole number", *found);
    value = static_cast<int>(wide);
}

void Read(const Json& json, const char* key, std::string& value) {
    auto found = json.find(key);
    // Null counts as missing for strings and lists, while for flags and numbers it is an error.
    if (found == json.end() || found->is_null())
        return;
    if (!found->is_string())
        Wrong(key, "a string", *found);
    value = found->get<std::string>();
}

void Read(const Json& json, const char* key, std::vector<std::string>& value) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return;
    if (!found->is_array())
        Wrong(key, "an array of strings", *found);
    for (const Json& item : *found) {
        if (!item.is_string())
            Wrong(key, "an array of strings", *found);
        // Appends, so the list has to come in empty, as it does from a zeroed record.
        value.push_back(item.get<std::string>());
    }
}

}  // namespace

SystemService::SaveData::SaveData(float dpi) {
    Verify(dpi);
}

// Members not listed keep their initial values from the declaration, which are already zero, false
// or empty; a new field that starts as anything else must be added here.
SystemService::SaveData::SaveData(Zeroed)
    : vibrationEnabled(false), soundEnabled(false), urpDpi(0.0f), msaa(0) {}

void SystemService::SaveData::Verify(float dpi) {
    if (msaa == 0)
        msaa = 1;
    if (urpDpi == 0.0f)
        urpDpi = dpi;
}

std::string SystemService::SaveData::ToJson() const {
    // The ordered variant keeps keys as they are inserted; the plain Json type would sort them by
    // name.
    nlohmann::ordered_json json;
    json["totalPlayTime"] = totalPlayTime;
    json["vibrationEnabled"] = vibrationEnabled;
    json["soundEnabled"] = soundEnabled;
    json["testGroupAssigned"] = testGroupAssigned;
    json["reviewRequested"] = reviewRequested;
    json["testGroupValues"] = testGroupValues;
    json["urpDpi"] = urpDpi;
    json["msaa"] = msaa;
    json["interstitialCount"] = interstitialCount;
    json["rewardedCount"] = rewardedCount;
    json["bannerCount"] = bannerCount;
    json["firstOpenTime"] = firstOpenTime;
    return json.dump();
}

std::unique_ptr<SystemService::SaveData> SystemService::SaveData::FromJson(const std::string& text) {
    // No record and a bad record differ for the service: null just makes it create a new one,
    // while an exception also makes it keep the text under a ".broken" key.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    Json json = engine::ParseJson(text);
    if (json.is_null())
        return nullptr;
    if (!json.is_object())
        throw std::runtime_error(std::string("SaveData should be a JSON object, found ") + json.type_name());
    // With zeros as the start, a text holding only "soundEnabled": true yields vibration off and
    // msaa 0, which Verify then raises to 1. The constructor is private, so std::make_unique could
    // not call it.
    std::unique_ptr<SaveData> record(new SaveData(Zeroed{}));
    Read(json, "totalPlayTime", record->totalPlayTime);
    Read(json, "vibrationEnabled", record->vibrationEnabled);
    Read(json, "soundEnabled", record->soundEnabled);
    Read(json, "testGroupAssigned", record->testGroupAssigned);
    Read(json, "reviewRequested", record->reviewRequested);
    Read(json, "testGroupValues", record->testGroupValues);
    Read(json, "urpDpi", record->urpDpi);
    Read(json, "msaa", record->msaa);
    Read(json, "interstitialCount", record->interstitialCount);
    Read(json, "rewardedCount", record->rewardedCount);
    Read(json, "bannerCount", record->bannerCount);
    Read(json, "firstOpenTime", record->firstOpenTime);
    return record;
}

}  // namespace Pelto::HyperCasual
